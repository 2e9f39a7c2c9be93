// Light or dark: follows the system palette unless QUENVALE_APPEARANCE forces one.
#include "appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {

// Screenshots and tests need a fixed look whatever the desktop says.
std::optional<bool> forcedDark()
{
    const QString forced = qEnvironmentVariable("QUENVALE_APPEARANCE").toLower();
    if (forced == QLatin1String("dark"))
        return true;
    if (forced == QLatin1String("light"))
        return false;
    return std::nullopt;
}

} // namespace

Appearance::Appearance(QObject *parent) : QObject(parent)
{
    update();
    // Qt 6.4 has no colour-scheme notification; a palette change is how a theme switch arrives.
    if (qApp)
        qApp->installEventFilter(this);
}

bool Appearance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

void Appearance::update()
{
    bool dark = false;
    if (const auto forced = forcedDark())
        dark = *forced;
    else if (qobject_cast<QGuiApplication *>(qApp))
        dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    if (dark == m_isDark)
        return;
    m_isDark = dark;
    emit isDarkChanged();
}
