// Placeholder until the real screen lands.
import QtQuick
import Quenvale

PlaceholderScreen {
    screenName: "UninstallView"
    property var moleService
    property var supabaseService
    property var contentModel
}
