// The update windows as the window's own dialogs: the words each shows, the offer's answers (and
// no window meaning "later"), and a download page nothing opens, offered to copy.
#include "dialogrequests.h"
#include "messageboxupdatepresenter.h"
#include "testsupport.h"
#include "workspace.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

using Choice = UpdatePresenter::Choice;

namespace {

QTemporaryDir sandbox;

} // namespace

class tst_updatepresenter : public QObject {
    Q_OBJECT

public:
    static void initMain() { TestSupport::pointHomeAt(sandbox.path()); }

private slots:
    void init();
    void cleanup();

    void noticesSayWhatTheUpdaterSays_data();
    void noticesSayWhatTheUpdaterSays();
    void offerShowsItsWords();
    void offerAnswers_data();
    void offerAnswers();
    void noWindowMeansLater_data();
    void noWindowMeansLater();
    void releaseNotes_data();
    void releaseNotes();
    void downloadPageNothingOpens_data();
    void downloadPageNothingOpens();

private:
    DialogRequests *requests() const { return DialogRequests::instance(); }
    static UpdateOffer offer(const QString &notesHtml = QString());

    bool m_hosted = false;
    Workspace::UrlOpener m_savedOpener;
};

void tst_updatepresenter::init()
{
    requests()->attachHost();
    m_hosted = true;
    // Nothing here may start a real browser.
    m_savedOpener = Workspace::setUrlOpener([](const QUrl &) { return true; });
}

void tst_updatepresenter::cleanup()
{
    if (m_hosted)
        requests()->detachHost();
    Workspace::setUrlOpener(m_savedOpener);
}

UpdateOffer tst_updatepresenter::offer(const QString &notesHtml)
{
    return UpdateOffer{"Quenvale", "1.2", "1.0.0", notesHtml, QUrl()};
}

void tst_updatepresenter::noticesSayWhatTheUpdaterSays_data()
{
    QTest::addColumn<bool>("upToDate");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("up to date") << true << int(DialogRequests::Information) << "You're up to date!"
                                << "Quenvale 1.0.0 is currently the newest version available.";
    QTest::newRow("error") << false << int(DialogRequests::Warning) << "Update Error!"
                           << "The update server did not answer in time.";
}

void tst_updatepresenter::noticesSayWhatTheUpdaterSays()
{
    QFETCH(bool, upToDate);
    QSignalSpy notices(requests(), &DialogRequests::noticeRequested);
    MessageBoxUpdatePresenter presenter;
    if (upToDate)
        presenter.showUpToDate("Quenvale", "1.0.0");
    else
        presenter.showError("The update server did not answer in time.");
    QCOMPARE(notices.size(), 1);
    QTEST(notices.first().at(0).toInt(), "kind");
    QCOMPARE(notices.first().at(1).toString(), "Software Update");
    QTEST(notices.first().at(2).toString(), "title");
    QTEST(notices.first().at(3).toString(), "message");
}

void tst_updatepresenter::offerShowsItsWords()
{
    QSignalSpy offers(requests(), &DialogRequests::offerRequested);
    MessageBoxUpdatePresenter presenter;
    QCoro::Task<Choice> answer = presenter.offerUpdate(offer("<ul><li>Faster scans</li></ul>"));
    QCOMPARE(offers.size(), 1);
    const QList<QVariant> shown = offers.first();
    QCOMPARE(shown.at(1).toString(), "Software Update");
    QCOMPARE(shown.at(2).toString(), "A new version of Quenvale is available!");
    QCOMPARE(shown.at(3).toString(),
             "Quenvale 1.2 is now available—you have 1.0.0. Would you like to download it now?");
    QCOMPARE(shown.at(4).toString(), "Faster scans");
    QCOMPARE(shown.at(5).toBool(), false); // an ordinary offer can be skipped
    requests()->answerOffer(shown.at(0).toInt(), DialogRequests::RemindMeLater);
    QTRY_VERIFY(answer.isReady());
    QCOMPARE(QCoro::waitFor(std::move(answer)), Choice::RemindMeLater);
}

void tst_updatepresenter::offerAnswers_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<Choice>("choice");
    QTest::newRow("Download") << QList<int>{DialogRequests::Download} << Choice::Download;
    QTest::newRow("Skip This Version")
        << QList<int>{DialogRequests::SkipThisVersion} << Choice::SkipThisVersion;
    QTest::newRow("Remind Me Later")
        << QList<int>{DialogRequests::RemindMeLater} << Choice::RemindMeLater;
    QTest::newRow("a number no button has") << QList<int>{42} << Choice::RemindMeLater;
    // The dialog closing after a button was pressed does not change the answer.
    QTest::newRow("the first answer counts")
        << QList<int>{DialogRequests::SkipThisVersion, DialogRequests::RemindMeLater}
        << Choice::SkipThisVersion;
}

void tst_updatepresenter::offerAnswers()
{
    QFETCH(QList<int>, answers);
    QSignalSpy offers(requests(), &DialogRequests::offerRequested);
    MessageBoxUpdatePresenter presenter;
    QCoro::Task<Choice> answer = presenter.offerUpdate(offer());
    QCOMPARE(offers.size(), 1);
    const int shown = offers.first().at(0).toInt();
    // An answer to another offer is not this one's.
    requests()->answerOffer(shown + 1, DialogRequests::Download);
    QCoreApplication::processEvents();
    QVERIFY(!answer.isReady());
    for (int each : answers)
        requests()->answerOffer(shown, each);
    // The presenter goes on from the event loop, not inside the dialog's click.
    QTRY_VERIFY(answer.isReady());
    QTEST(QCoro::waitFor(std::move(answer)), "choice");
}

void tst_updatepresenter::noWindowMeansLater_data()
{
    QTest::addColumn<bool>("windowAtFirst");
    QTest::newRow("no window at all") << false;
    QTest::newRow("the window closes while asking") << true;
}

void tst_updatepresenter::noWindowMeansLater()
{
    QFETCH(bool, windowAtFirst);
    if (!windowAtFirst) {
        requests()->detachHost();
        m_hosted = false;
    }
    QSignalSpy offers(requests(), &DialogRequests::offerRequested);
    QSignalSpy notices(requests(), &DialogRequests::noticeRequested);
    MessageBoxUpdatePresenter presenter;
    QCoro::Task<Choice> answer = presenter.offerUpdate(offer());
    if (windowAtFirst) {
        QCOMPARE(offers.size(), 1);
        QVERIFY(!answer.isReady());
        requests()->detachHost();
        m_hosted = false;
    } else {
        QCOMPARE(offers.size(), 0);
        presenter.showUpToDate("Quenvale", "1.0.0");
        QCOMPARE(notices.size(), 0);
    }
    QTRY_VERIFY(answer.isReady());
    QCOMPARE(QCoro::waitFor(std::move(answer)), Choice::RemindMeLater);
}

void tst_updatepresenter::releaseNotes_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QUrl>("link");
    QTest::addColumn<QString>("notes");
    QTest::newRow("tags dropped") << "<h2>1.2</h2><ul><li>Faster</li><li>Calmer</li></ul>" << QUrl()
                                  << "1.2\nFaster\nCalmer";
    QTest::newRow("script shown, never run")
        << "<p>New</p><script>alert(1)</script>" << QUrl() << "New";
    QTest::newRow("notes elsewhere")
        << "" << QUrl("https://quenvale.example/notes/1.2") << "https://quenvale.example/notes/1.2";
    QTest::newRow("none") << "" << QUrl() << "";
    QTest::newRow("long notes cut short")
        << QString(5000, 'a') << QUrl() << QString(4000, 'a') + "…";
}

void tst_updatepresenter::releaseNotes()
{
    QFETCH(QString, html);
    QFETCH(QUrl, link);
    UpdateOffer withNotes = offer(html);
    withNotes.releaseNotesLink = link;
    QTEST(MessageBoxUpdatePresenter::plainReleaseNotes(withNotes), "notes");
}

void tst_updatepresenter::downloadPageNothingOpens_data()
{
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("the browser takes it") << true << QStringList();
    QTest::newRow("nothing takes it")
        << false << QStringList{"https://quenvale.example/download/Quenvale 1.2.zip"};
}

void tst_updatepresenter::downloadPageNothingOpens()
{
    QFETCH(bool, taken);
    QStringList opened;
    Workspace::setUrlOpener([&](const QUrl &url) {
        opened << url.toString();
        return taken;
    });
    QSignalSpy unopened(requests(), &DialogRequests::unopenedLinkRequested);
    const QUrl page("https://quenvale.example/download/Quenvale%201.2.zip");
    MessageBoxUpdatePresenter().openInBrowser(page);
    QCOMPARE(opened, QStringList{page.toString()});
    QStringList shown;
    for (const QList<QVariant> &each : unopened)
        shown << each.at(0).toString();
    QTEST(shown, "shown");
}

QTEST_MAIN(tst_updatepresenter)
#include "tst_updatepresenter.moc"
