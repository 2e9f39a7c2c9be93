import QtQuick
import QtTest
import Quenvale

TestCase {
    name: "ModuleLoads"
    function test_contentView() {
        const view = createTemporaryObject(Qt.createComponent("qrc:/qt/qml/Quenvale/ContentView.qml"), null)
        verify(view !== null)
        compare(typeof Appearance.isDark, "boolean")
    }
}
