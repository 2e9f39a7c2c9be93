// The window's own dialogs as requests: C++ asks for one, the window's DialogLayer shows it.
#pragma once

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;

// One object for the whole process, so code without a window at hand (the update checker, the
// Mac's menu bar) reaches the window that shows dialogs.
class DialogRequests : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // True while a window's dialog layer is there to show requests.
    Q_PROPERTY(bool hosted READ isHosted NOTIFY hostedChanged)

public:
    // How a notice looks: a plain piece of news or something that went wrong.
    enum NoticeKind { Information, Warning };
    Q_ENUM(NoticeKind)
    // The buttons of an update offer.
    enum OfferAnswer { Download, SkipThisVersion, RemindMeLater };
    Q_ENUM(OfferAnswer)

    static DialogRequests *instance();
    // Every QML engine gets the process's one object, owned by C++.
    static DialogRequests *create(QQmlEngine *, QJSEngine *);

    bool isHosted() const { return m_hosts > 0; }
    // A dialog layer counts itself in while it lives. When the last one goes (the window
    // closed), every offer still open is answered "Remind Me Later".
    Q_INVOKABLE void attachHost();
    Q_INVOKABLE void detachHost();

    void requestAbout();
    void requestNotice(NoticeKind kind, const QString &caption, const QString &title,
                       const QString &message);
    // Shows an offer and gives back its number; the answer arrives through offerAnswered. A
    // critical offer cannot be skipped.
    int requestOffer(const QString &caption, const QString &title, const QString &message,
                     const QString &notes, bool critical = false);
    // The answer to the offer once given, taken only once.
    std::optional<OfferAnswer> takeAnswer(int offer);
    // Nothing on the machine opened this address: the window offers it to copy.
    void requestUnopenedLink(const QString &address);

    // The dialog's answer to an offer; an offer answered already keeps its first answer.
    Q_INVOKABLE void answerOffer(int offer, int answer);
    // Puts the text on the system clipboard (the Copy buttons).
    Q_INVOKABLE static void copyText(const QString &text);

signals:
    void hostedChanged();
    void aboutRequested();
    void noticeRequested(int kind, const QString &caption, const QString &title,
                         const QString &message);
    void offerRequested(int offer, const QString &caption, const QString &title,
                        const QString &message, const QString &notes, bool critical);
    void offerAnswered(int offer);
    void unopenedLinkRequested(const QString &address);

private:
    explicit DialogRequests(QObject *parent = nullptr) : QObject(parent) {}

    int m_hosts = 0;
    int m_lastOffer = 0;
    // Offers shown and not yet taken: no answer yet, or the answer given.
    QHash<int, std::optional<OfferAnswer>> m_offers;
};
