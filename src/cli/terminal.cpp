// The command line's shared output, question and failure helpers.
#include "terminal.h"

#include <QCoreApplication>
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
    //: Asked after a question; [y/N] shows the two answers below, "y" agreeing
    printTo(stderr, question + QLatin1Char(' ') +
                        QCoreApplication::translate("Terminal", "Continue? [y/N]") +
                        QLatin1Char(' '));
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
    // The English answers always count, whatever the language of the question.
    const QString given = QString::fromUtf8(answer);
    //: The short answer that agrees to "Continue? [y/N]", in lower case
    const QString shortYes = QCoreApplication::translate("Terminal", "y");
    //: The long answer that agrees to "Continue? [y/N]", in lower case
    const QString longYes = QCoreApplication::translate("Terminal", "yes");
    finish(answer == "y" || answer == "yes" || given == shortYes || given == longYes);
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
