// Package ids come from the bus: each field is held to the characters package managers use.
#include "packageid.h"

#include <QStringList>
#include <algorithm>

namespace {

// Longer than any id a package manager writes.
constexpr qsizetype longestId = 1024;

bool isAsciiAlnum(QChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool allOf(const QString &field, QStringView extra)
{
    return std::all_of(field.cbegin(), field.cend(),
                       [extra](QChar c) { return isAsciiAlnum(c) || extra.contains(c); });
}

} // namespace

std::optional<PackageId> PackageId::parse(const QString &text)
{
    if (text.size() > longestId)
        return std::nullopt;
    const QStringList fields = text.split(QLatin1Char(';'));
    if (fields.size() != 4)
        return std::nullopt;
    PackageId id{fields.at(0), fields.at(1), fields.at(2), fields.at(3)};
    // Debian, RPM and Arch names and versions, with the marks their policies allow.
    if (id.name.isEmpty() || !isAsciiAlnum(id.name.front()) || !allOf(id.name, u"+-._@"))
        return std::nullopt;
    if (id.version.isEmpty() || !allOf(id.version, u"+-._:~^"))
        return std::nullopt;
    if (!allOf(id.arch, u"_-"))
        return std::nullopt;
    if (!allOf(id.data, u"+-._:~@/"))
        return std::nullopt;
    return id;
}

QString PackageId::toString() const
{
    return name + QLatin1Char(';') + version + QLatin1Char(';') + arch + QLatin1Char(';') + data;
}
