import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

TestCase {
    id: testCase
    name: "ModuleLoads"
    function test_contentView() {
        // Parented to the test, so the view goes with this file's scene: a parentless one lives
        // on into the next file, where its services' late answers build screens in an engine
        // that is gone.
        const view = createTemporaryObject(Qt.createComponent("qrc:/qt/qml/Quenvale/ContentView.qml"), testCase,
                                           { model: Sandbox.makeContentViewModel() })
        verify(view !== null)
        compare(typeof Appearance.isDark, "boolean")
    }
}
