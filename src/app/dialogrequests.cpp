// Hands dialog requests to the window's dialog layer and keeps the answers to update offers.
#include "dialogrequests.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>

DialogRequests *DialogRequests::instance()
{
    static DialogRequests *const requests = new DialogRequests;
    return requests;
}

DialogRequests *DialogRequests::create(QQmlEngine *, QJSEngine *)
{
    DialogRequests *requests = instance();
    // Shared by every engine of the run: no engine may delete it.
    QJSEngine::setObjectOwnership(requests, QJSEngine::CppOwnership);
    return requests;
}

void DialogRequests::attachHost()
{
    if (++m_hosts == 1)
        emit hostedChanged();
}

void DialogRequests::detachHost()
{
    if (m_hosts == 0 || --m_hosts > 0)
        return;
    emit hostedChanged();
    // Nobody is left to press a button: closing the window means "later".
    const QList<int> open = m_offers.keys();
    for (int offer : open)
        answerOffer(offer, RemindMeLater);
}

void DialogRequests::requestAbout()
{
    emit aboutRequested();
}

void DialogRequests::requestNotice(NoticeKind kind, const QString &caption, const QString &title,
                                   const QString &message)
{
    emit noticeRequested(kind, caption, title, message);
}

int DialogRequests::requestOffer(const QString &caption, const QString &title,
                                 const QString &message, const QString &notes, bool critical)
{
    const int offer = ++m_lastOffer;
    m_offers.insert(offer, std::nullopt);
    emit offerRequested(offer, caption, title, message, notes, critical);
    return offer;
}

std::optional<DialogRequests::OfferAnswer> DialogRequests::takeAnswer(int offer)
{
    const auto found = m_offers.constFind(offer);
    if (found == m_offers.cend() || !found->has_value())
        return std::nullopt;
    const OfferAnswer answer = **found;
    m_offers.erase(found);
    return answer;
}

void DialogRequests::requestUnopenedLink(const QString &address)
{
    emit unopenedLinkRequested(address);
}

void DialogRequests::answerOffer(int offer, int answer)
{
    const auto found = m_offers.find(offer);
    if (found == m_offers.end() || found->has_value())
        return;
    // Anything but the two buttons that act counts as "later".
    *found = answer == Download          ? Download
             : answer == SkipThisVersion ? SkipThisVersion
                                         : RemindMeLater;
    emit offerAnswered(offer);
}

void DialogRequests::copyText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}
