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

    // The whole window's content, header included, at the size a test gives it.
    Component {
        id: windowComponent
        ContentView {}
    }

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

        // The first page before and after its measurement, in the whole window, at the smallest
        // size and at a large one. The scan finds 334.7 MB in 7,797 files, and a Trash that the
        // figures leave out.
        function test_firstPageMeasured_data() {
            return [{ tag: "650x450", width: 650, height: 450 },
                    { tag: "1440x900", width: 1440, height: 900 }]
        }

        function test_firstPageMeasured(data) {
            Sandbox.writeCleanScript(
                'dir="$HOME/gallery"; mkdir -p "$dir"\n' +
                'while [ ! -e "$dir/release" ]; do sleep 0.05; done\n' +
                'report=$3\n' +
                "printf '%s\\0' V 1 C user-cache 'User caches' T user-cache \"$HOME/.cache\" " +
                "I d 334700000 7797 fakeapp C trash Trash T trash \"$HOME/.local/share/Trash/files\" " +
                "I f 2000000000 1 old.iso > \"$report\"\n" +
                "echo 'DRY RUN COMPLETE'\n" +
                "echo 'Space that would be freed: 2.3 GB'\n" +
                "echo 'Files cleaned: 7798'")
            const width = root.width, height = root.height
            root.width = data.width
            root.height = data.height
            const model = Sandbox.makeContentViewModel()
            const view = createTemporaryObject(windowComponent, root, {
                model: model, width: data.width, height: data.height
            })
            tryCompare(model, "screen", RootGate.Onboarding, 10000)
            const onboarding = findChild(view, "onboardingView")
            tryVerify(() => onboarding && onboarding.viewModel.isAnalyzing, 10000)
            // In a short window the figures are below the fold: the page is scrolled to them, as
            // a person would.
            const page = findChild(onboarding, "pages").currentItem
            const card = findChild(page, "figuresCard")
            tryVerify(() => card.height > 0)
            page.contentY = Math.max(0, Math.min(card.mapToItem(page.contentItem, 0, 0).y - 60,
                                                 page.contentHeight - page.height))
            wait(800)
            grabImage(view).save("onboarding-first-page-measuring-" + data.tag + "-"
                                 + (Appearance.isDark ? "dark" : "light") + ".png")
            Sandbox.makeFile("gallery/release", 0)
            tryCompare(onboarding.viewModel, "measuredSize", "334.7 MB", 10000)
            wait(600)
            grabImage(view).save("onboarding-first-page-measured-" + data.tag + "-"
                                 + (Appearance.isDark ? "dark" : "light") + ".png")
            root.width = width
            root.height = height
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
