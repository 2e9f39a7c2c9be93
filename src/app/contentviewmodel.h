// The root view's state: its two services, the selected tab, the onboarding flag and the gate.
#pragma once

#include "moleservice.h"
#include "rootgate.h"
#include "supabaseservice.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ContentViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoleService *moleService READ moleService CONSTANT)
    Q_PROPERTY(SupabaseService *supabaseService READ supabaseService CONSTANT)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool hasCompletedOnboarding READ hasCompletedOnboarding WRITE
                   setHasCompletedOnboarding NOTIFY hasCompletedOnboardingChanged)
    Q_PROPERTY(RootGate::Screen screen READ screen NOTIFY screenChanged)
    Q_PROPERTY(QStringList screenNames READ screenNames CONSTANT)
    Q_PROPERTY(QString versionLabel READ versionLabel CONSTANT)

public:
    // Creates the window's cleaning and account services, as the root view does once.
    explicit ContentViewModel(QObject *parent = nullptr);
    // Tests hand in services of their own; the model takes ownership.
    ContentViewModel(MoleService *moleService, SupabaseService *supabaseService,
                     QObject *parent = nullptr);

    MoleService *moleService() const { return m_moleService; }
    SupabaseService *supabaseService() const { return m_supabaseService; }
    int selectedTab() const { return m_selectedTab; }
    void setSelectedTab(int tab);
    bool hasCompletedOnboarding() const { return m_hasCompletedOnboarding; }
    void setHasCompletedOnboarding(bool completed);
    RootGate::Screen screen() const { return m_screen; }
    // The tab titles as people read them, in the language of the run.
    QStringList screenNames() const;
    // "v" and the application's version; empty when it has none.
    QString versionLabel() const;

    // "Open Clean" from another tool: selects the Clean tab and asks it to show the category
    // (a clean report's id, such as "trash"), checked.
    Q_INVOKABLE void openClean(const QString &categoryId);

    // Screenshots and previews show a given screen whatever the services say.
    Q_INVOKABLE void pinScreen(RootGate::Screen screen);

    // Keeps the gate on "Initializing..." whatever the services say, until released: the window
    // puts that light screen in its first frame and builds the screen the services ask for next.
    void holdInitializing();
    void releaseInitializing();

signals:
    void selectedTabChanged();
    void hasCompletedOnboardingChanged();
    void screenChanged();
    // The Clean tab is to show this category; its screen takes it from here.
    void cleanCategoryRequested(const QString &categoryId);

private:
    void updateScreen();

    MoleService *m_moleService;
    SupabaseService *m_supabaseService;
    int m_selectedTab = 0;
    bool m_hasCompletedOnboarding = false;
    RootGate::Screen m_screen = RootGate::Initializing;
    std::optional<RootGate::Screen> m_pinnedScreen;
    bool m_holdsInitializing = false;
};
