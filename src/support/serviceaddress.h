// Where the hosted services live: compiled-in addresses, development overrides, the http rule.
#pragma once

#include "error.h"

#include <QString>
#include <QUrl>
#include <expected>

namespace ServiceAddress {

// The environment variable's value when it is set and not empty, else the compiled-in default.
// Development and tests point the application at the local stand-in this way.
QString configured(const char *environmentVariable, const QString &compiledDefault);

// True for addresses that never leave this machine: localhost, 127.0.0.0/8 and ::1.
bool isLoopbackHost(const QString &host);

// The address when the application may talk to it: https anywhere, plain http only on loopback,
// where nobody else can read or change the traffic. Anything else is refused with a clear error.
std::expected<QUrl, Error> checked(const QUrl &url);
std::expected<QUrl, Error> checked(const QString &text);

} // namespace ServiceAddress
