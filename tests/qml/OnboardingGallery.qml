// Renders every onboarding page, and the last page in each of its forms, into PNG files for a
// person to look at. Not a tst_ file, so the test run leaves it alone; scripts/screenshots runs it
// under Xvfb once per appearance (QUENVALE_APPEARANCE=light|dark), writing into the working
// directory.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

// The window's background behind the view, as the root view draws it.
Rectangle {
    id: root
    width: 700
    height: 760
    color: Theme.windowBackground

    Component {
        id: onboardingComponent
        OnboardingView {
            width: root.width
            height: root.height
        }
    }

    TestCase {
        name: "OnboardingGallery"
        when: windowShown

        // A cleaner that reports a few categories; with waitForRelease it first waits for the
        // release file, and with fail it gives up with an error instead.
        function writeCleaner(mode) {
            let body = 'dir="$HOME/gallery"; mkdir -p "$dir"\n'
            if (mode === "wait")
                body += 'i=0; while [ ! -e "$dir/release" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n'
            if (mode === "fail")
                body += "printf 'disk unavailable' >&2; exit 1\n"
            body += "echo '▶ Browser caches'\n" +
                    "echo '✓ Chrome cache (1.5 GB dry)'\n" +
                    "echo '✓ Firefox cache (640 MB dry)'\n" +
                    "echo '✓ Safari cache (300 MB dry)'\n" +
                    "echo '▶ Developer tools'\n" +
                    "echo '✓ Xcode DerivedData (2.1 GB dry)'\n" +
                    "echo '✓ npm cache (820 MB dry)'\n" +
                    "echo '▶ Logs'\n" +
                    "echo '✓ System logs (410 MB dry)'\n" +
                    "echo 'DRY RUN COMPLETE'\n" +
                    "echo 'Space that would be freed: 5.7 GB'\n" +
                    "echo 'Files cleaned: 1,284'"
            Sandbox.writeCleanScript(body)
        }

        function makeView(height) {
            const model = Sandbox.makeContentViewModel()
            tryCompare(model, "screen", RootGate.Onboarding, 10000)
            const view = createTemporaryObject(onboardingComponent, root, {
                moleService: model.moleService,
                supabaseService: model.supabaseService,
                contentModel: model
            })
            if (height !== undefined)
                view.height = height
            return view
        }

        function walkTo(view, page) {
            while (view.viewModel.currentPage < page)
                view.viewModel.next()
            tryCompare(findChild(view, "pages"), "busy", false)
        }

        function shot(view, name) {
            wait(500) // transitions, spinners, fonts and shadows settle
            grabImage(view).save("onboarding-" + name + "-" + (Appearance.isDark ? "dark" : "light") + ".png")
        }

        function init() {
            Sandbox.clearSettings()
            Sandbox.removeAll("gallery")
        }

        function test_contentPages() {
            writeCleaner("wait")
            const view = makeView()
            const names = ["problem1", "problem2", "problem3", "solutions"]
            for (let page = 0; page < names.length; ++page) {
                walkTo(view, page)
                shot(view, names[page])
            }
            Sandbox.makeFile("gallery/release", 0)
        }

        function test_shortWindowScrolls() {
            writeCleaner("wait")
            const view = makeView(450)
            walkTo(view, 1)
            shot(view, "problem2-short")
            Sandbox.makeFile("gallery/release", 0)
        }

        function test_previewPage() {
            writeCleaner("wait")
            const view = makeView()
            walkTo(view, 4)
            tryCompare(view.viewModel, "isAnalyzing", true)
            shot(view, "preview-analyzing")
            Sandbox.makeFile("gallery/release", 0)
            tryCompare(view.viewModel, "isAnalyzing", false, 10000)
            shot(view, "preview-result")
            const scroller = findChild(view, "previewScroller")
            scroller.contentY = scroller.contentHeight - scroller.height
            shot(view, "preview-result-scrolled")
        }

        function test_previewPageAfterAFailedScan() {
            writeCleaner("fail")
            const view = makeView()
            walkTo(view, 4)
            tryCompare(view.viewModel, "isAnalyzing", false, 10000)
            shot(view, "preview-failed")
        }
    }
}
