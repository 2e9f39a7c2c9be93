// The error value every fallible operation returns through std::expected.
#pragma once

#include <QString>

struct Error {
    // Which family of errors this belongs to ("MoleError", "QProcess", "Network", ...), so callers
    // and tests can tell cases apart without parsing the text.
    QString domain;
    int code = 0;
    // The user-facing text; views show exactly this.
    QString description;

    bool operator==(const Error &) const = default;
};
