// The root view's state: its two services, the selected tab, the onboarding flag and the gate.
#include "contentviewmodel.h"

#include "moleservice.h"
#include "supabaseservice.h"
#include "telemetryservice.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

// The tabs in order, in English: the usage signals name a screen by these, whatever the language.
constexpr const char *tabNames[] = {
    //: Tab title: the tool that removes caches, logs and the Trash
    QT_TRANSLATE_NOOP("ContentViewModel", "Clean"),
    //: Tab title: the tool that removes apps
    QT_TRANSLATE_NOOP("ContentViewModel", "Uninstall"),
    //: Tab title: the tool that maps where the disk space goes
    QT_TRANSLATE_NOOP("ContentViewModel", "Space"),
    //: Tab title: the signed-in account
    QT_TRANSLATE_NOOP("ContentViewModel", "Account"),
};

} // namespace

ContentViewModel::ContentViewModel(QObject *parent)
    : ContentViewModel(new MoleService, new SupabaseService, parent)
{
}

ContentViewModel::ContentViewModel(MoleService *moleService, SupabaseService *supabaseService,
                                   QObject *parent)
    : QObject(parent), m_moleService(moleService), m_supabaseService(supabaseService)
{
    m_moleService->setParent(this);
    m_supabaseService->setParent(this);
    // Read once: from here on this window's state is the truth; the onboarding writes the key.
    m_hasCompletedOnboarding =
        QSettings().value(QStringLiteral("hasCompletedOnboarding"), false).toBool();
    connect(m_moleService, &MoleService::isCheckingChanged, this, &ContentViewModel::updateScreen);
    connect(m_supabaseService, &SupabaseService::currentUserChanged, this,
            &ContentViewModel::updateScreen);
    connect(m_supabaseService, &SupabaseService::isLoadingChanged, this,
            &ContentViewModel::updateScreen);
    connect(this, &ContentViewModel::hasCompletedOnboardingChanged, this,
            &ContentViewModel::updateScreen);
    updateScreen();
}

QStringList ContentViewModel::screenNames() const
{
    QStringList names;
    for (const char *name : tabNames)
        names << tr(name);
    return names;
}

void ContentViewModel::setSelectedTab(int tab)
{
    if (tab == m_selectedTab || tab < 0 || tab >= int(std::size(tabNames)))
        return;
    m_selectedTab = tab;
    emit selectedTabChanged();
    const QString screen = QLatin1String(tabNames[tab]);
    QMetaObject::invokeMethod(
        this,
        [screen] {
            TelemetryService::send(QStringLiteral("screen.viewed"),
                                   {{QStringLiteral("screen"), screen}});
        },
        Qt::QueuedConnection);
}

void ContentViewModel::setHasCompletedOnboarding(bool completed)
{
    if (completed == m_hasCompletedOnboarding)
        return;
    m_hasCompletedOnboarding = completed;
    emit hasCompletedOnboardingChanged();
}

QString ContentViewModel::versionLabel() const
{
    const QString version = QCoreApplication::applicationVersion();
    //: The version in the window's corner, as in "v1.0.0"
    return version.isEmpty() ? QString() : tr("v%1").arg(version);
}

void ContentViewModel::openClean(const QString &categoryId)
{
    setSelectedTab(0); // the Clean tab
    if (!categoryId.isEmpty())
        emit cleanCategoryRequested(categoryId);
}

void ContentViewModel::pinScreen(RootGate::Screen screen)
{
    m_pinnedScreen = screen;
    updateScreen();
}

void ContentViewModel::holdInitializing()
{
    m_holdsInitializing = true;
    updateScreen();
}

void ContentViewModel::releaseInitializing()
{
    if (!m_holdsInitializing)
        return;
    m_holdsInitializing = false;
    updateScreen();
}

void ContentViewModel::updateScreen()
{
    RootGate::Screen screen = RootGate::Initializing;
    if (m_pinnedScreen)
        screen = *m_pinnedScreen;
    else if (!m_holdsInitializing)
        screen =
            RootGate::decide(m_moleService->isChecking(), m_hasCompletedOnboarding,
                             m_supabaseService->hasCurrentUser(), m_supabaseService->isLoading());
    if (screen == m_screen)
        return;
    m_screen = screen;
    emit screenChanged();
}
