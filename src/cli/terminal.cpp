// The command line's shared output, question and failure helpers.
#include "terminal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <qcoro/qcorosignal.h>
#include <unistd.h>

namespace Terminal {

void printTo(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QCoro::Task<bool> Question::ask(QString question)
{
    if (m_done)
        co_return m_yes;
    printTo(stderr, question + QStringLiteral(" Continue? [y/N] "));
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &Question::readInput);
    if (!m_done)
        co_await qCoro(this, &Question::answered);
    co_return m_yes;
}

void Question::abandon()
{
    if (m_notifier && !m_done)
        printTo(stderr, QStringLiteral("\n"));
    finish(false);
}

void Question::readInput()
{
    // Only what one read gives: the rest of the line waits for the next time the input is ready.
    char block[256];
    const ssize_t count = ::read(STDIN_FILENO, block, sizeof block);
    if (count < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (count > 0)
        m_line.append(block, count);
    if (count > 0 && !m_line.contains('\n') && m_line.size() < 4096)
        return;
    const QByteArray answer = m_line.left(m_line.indexOf('\n')).trimmed().toLower();
    finish(answer == "y" || answer == "yes");
}

void Question::finish(bool yes)
{
    if (m_done)
        return;
    m_done = true;
    m_yes = yes;
    delete m_notifier;
    m_notifier = nullptr;
    emit answered();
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
