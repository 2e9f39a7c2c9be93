// A PackageKit package id ("name;version;arch;data"), checked before it may name a removal.
#pragma once

#include <QString>
#include <optional>

struct PackageId {
    QString name;
    QString version;
    QString arch;
    // Where the package came from, as the backend words it ("installed:debian-bookworm-main").
    QString data;

    // The id when text is one: exactly four fields, a name and a version, and nothing in any field
    // that could be read as another field, a path or another line. nullopt otherwise.
    static std::optional<PackageId> parse(const QString &text);
    QString toString() const;

    bool operator==(const PackageId &) const = default;
};
