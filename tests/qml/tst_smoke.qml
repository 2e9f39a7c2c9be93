// The module loads and the root view builds with real services.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

TestCase {
    id: testCase
    name: "ModuleLoads"
    // Its own cleaner: the services look for one the moment they are made.
    function initTestCase() {
        Sandbox.writeCleanScript("exit 0")
    }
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
