// The command line's shared output, question and failure helpers.
#include "terminal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace Terminal {

void printTo(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

bool confirm(const QString &question)
{
    printTo(stderr, question + QStringLiteral(" Continue? [y/N] "));
    QTextStream input(stdin);
    const QString answer = input.readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

int fail(bool json, const QString &message, int status)
{
    if (json) {
        const QJsonObject error{{QStringLiteral("error"), message}};
        printTo(stdout, QString::fromUtf8(QJsonDocument(error).toJson(QJsonDocument::Compact)) +
                            QLatin1Char('\n'));
    } else {
        printTo(stderr, message + QLatin1Char('\n'));
    }
    return status;
}

} // namespace Terminal
