import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

// The test helpers themselves: the run is sandboxed, fixture services work.
TestCase {
    name: "Sandbox"
    function test_runIsSandboxed() {
        verify(Sandbox.home.length > 0)
        Sandbox.makeFile("probe/file.bin", 10)
        verify(Sandbox.exists("probe/file.bin"))
        Sandbox.removeAll("probe")
        verify(!Sandbox.exists("probe/file.bin"))
    }
    function test_moleServiceRunsTheFixtureScript() {
        Sandbox.writeCleanScript("exit 0")
        const service = Sandbox.makeMoleService()
        tryCompare(service, "isChecking", false)
        compare(service.isInstalled, true)
    }
}
