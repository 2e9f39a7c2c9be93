// The onboarding on screen: walking its five pages against a fixture cleaner, the first page's
// measured figures, the last page's three forms and its usage-data switch, the progress bar,
// short windows and the legal notice's links.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 700
    height: 760

    Component {
        id: onboardingComponent
        OnboardingView {
            anchors.fill: parent
        }
    }
    Component {
        id: previewComponent
        PreviewCleanPage {
            anchors.fill: parent
        }
    }
    Component {
        id: firstPageComponent
        ProblemPage1 {
            anchors.fill: parent
        }
    }
    Component {
        id: noticeComponent
        LegalNoticeView {
            width: parent.width
        }
    }

    TestCase {
        name: "Onboarding"
        when: windowShown

        // The fixture cleaner: counts its runs in run-1, run-2, ... and, when asked to, waits
        // for a release file before it reports one category of two items.
        function writeCleaner(waitForRelease) {
            Sandbox.writeCleanScript(
                'dir="$HOME/onboarding"; mkdir -p "$dir"\n' +
                'n=1; while [ -e "$dir/run-$n" ]; do n=$((n+1)); done; : > "$dir/run-$n"\n' +
                (waitForRelease
                 ? 'i=0; while [ ! -e "$dir/release" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n'
                 : '') +
                "echo '▶ Browser caches'\n" +
                "echo '✓ Chrome cache (1.5 GB dry)'\n" +
                "echo '✓ Safari cache (300 MB dry)'\n" +
                "echo 'DRY RUN COMPLETE'\n" +
                "echo 'Space that would be freed: 1.8 GB'\n" +
                "echo 'Files cleaned: 2'")
        }

        function init() {
            Sandbox.clearSettings()
            Sandbox.removeAll("onboarding")
        }

        function cleanup() {
            // No fixture stays blocked behind a finished test.
            Sandbox.makeFile("onboarding/release", 0)
        }

        function makeView(height) {
            const model = Sandbox.makeContentViewModel()
            tryCompare(model, "screen", RootGate.Onboarding, 10000)
            const view = createTemporaryObject(onboardingComponent, root, {
                moleService: model.moleService,
                supabaseService: model.supabaseService,
                contentModel: model
            })
            if (height !== undefined) {
                view.anchors.fill = undefined
                view.width = root.width
                view.height = height
            }
            return view
        }

        function pages(view) {
            return findChild(view, "pages")
        }

        // The page on show once its transition is over.
        function settledPage(view, page) {
            tryCompare(view.viewModel, "currentPage", page)
            const stack = pages(view)
            tryCompare(stack, "busy", false)
            compare(stack.depth, 1)
            return stack.currentItem
        }

        function navigationButton(view, name) {
            return findChild(findChild(view, "navigationRow"), name)
        }

        // A press the way a person makes it: on the button where it is drawn (a page change can
        // show Back and move Next over; a person sees that frame, the test waits for the layout),
        // but well within a page's slide.
        function press(view, name) {
            const row = findChild(view, "navigationRow")
            const back = findChild(row, "backButton")
            const next = findChild(row, "nextButton")
            tryVerify(() => back.visible ? back.width > 0 && next.x >= back.x + back.width
                                         : next.x === 0 && next.width === row.width)
            mouseClick(findChild(row, name))
        }

        function blueCapsules(view) {
            const bar = findChild(view, "progressBar")
            let count = 0
            for (let i = 0; i < 5; ++i) {
                if (Qt.colorEqual(findChild(bar, "capsule" + i).color, Theme.blue))
                    ++count
            }
            return count
        }

        // The title's two lines and the body below them, each under the one before.
        function verifyTitlesClear(page, name) {
            const titles = findChild(page, "titles")
            const column = titles.parent
            const line1 = findChild(titles, "titleLine1"), line2 = findChild(titles, "titleLine2")
            const body = column.children[Array.prototype.indexOf.call(column.children, titles) + 1]
            const bottom = item => item.mapToItem(column, 0, item.height).y
            tryVerify(() => line2.mapToItem(column, 0, 0).y >= bottom(line1), 1000, name)
            tryVerify(() => bottom(line2) <= body.y, 1000,
                      name + ": the title's second line ends at " + bottom(line2) +
                      ", the body starts at " + body.y)
        }

        function test_walkThroughAllPagesAndGetStarted() {
            writeCleaner(true)
            const view = makeView()
            const model = view.contentModel
            const titles = ["Your Computer is Drowning", "You Can't See It", "This Is Killing",
                            "Here's How We"]
            // The first page measures this computer as it shows, and says so until it knows.
            const first = settledPage(view, 0)
            compare(findChild(first, "measuredSizeText").text, "Measuring…")
            compare(findChild(first, "measuredFilesText").text, "Measuring…")
            tryVerify(() => Sandbox.exists("onboarding/run-1"), 10000)
            for (let page = 0; page < 4; ++page) {
                compare(settledPage(view, page).titleLine1, titles[page])
                verifyTitlesClear(settledPage(view, page), "page " + page)
                tryVerify(() => blueCapsules(view) === page + 1, 5000, "page " + page) // after the fade
                compare(navigationButton(view, "backButton").visible, page >= 1, "page " + page)
                verify(navigationButton(view, "nextButton").visible)
                verify(findChild(view, "legalNotice").visible)
                press(view, "nextButton")
            }

            let last = settledPage(view, 4)
            // Next went away with its row: the keyboard is on Back now, without a ring for a
            // person who clicks.
            const lastBack = findChild(last, "previewBackButton")
            tryVerify(() => lastBack.activeFocus)
            verify(!lastBack.visualFocus)
            verify(!findChild(view, "navigationRow").visible)
            verify(!findChild(view, "legalNotice").visible)
            tryCompare(last, "isAnalyzing", true)
            verify(findChild(last, "analyzingColumn").visible)
            verify(findChild(last, "previewBackButton").visible)
            verify(!findChild(last, "getStartedButton").visible)

            // The first page's scan is the one the last page waits for; Back and Next while it
            // runs start no second one.
            mouseClick(findChild(last, "previewBackButton"))
            settledPage(view, 3)
            press(view, "nextButton")
            last = settledPage(view, 4)
            verify(last.isAnalyzing)
            verify(!Sandbox.exists("onboarding/run-2"))

            Sandbox.makeFile("onboarding/release", 0)
            tryCompare(last, "hasResults", true, 10000)
            verify(!findChild(last, "analyzingColumn").visible)
            compare(findChild(last, "spaceSavedText").text, "1.93 GB")
            compare(findChild(last, "itemCountText").text, "2 items can be cleaned")
            verify(findChild(last, "findingsCard").visible)
            const getStarted = findChild(last, "getStartedButton")
            verify(getStarted.visible)
            verify(!Sandbox.exists("onboarding/run-2"))
            // Back on the first page, the figures are what was measured: this fixture writes no
            // report, so its summary line is read, as the Clean tab reads it.
            view.viewModel.back()
            view.viewModel.back()
            view.viewModel.back()
            view.viewModel.back()
            const measured = settledPage(view, 0)
            compare(findChild(measured, "measuredSizeText").text, "1.93 GB")
            compare(findChild(measured, "measuredFilesText").text, "2 files")
            for (let page = 1; page <= 4; ++page)
                view.viewModel.next()
            last = settledPage(view, 4)
            verify(!Sandbox.exists("onboarding/run-2"))

            mouseClick(findChild(last, "getStartedButton"))
            compare(model.hasCompletedOnboarding, true)
            compare(Sandbox.setting("hasCompletedOnboarding"), true)
            compare(model.screen, RootGate.SignIn)

            // The next start's root view reads the key and goes straight past the onboarding.
            const next = Sandbox.makeContentViewModel()
            compare(next.hasCompletedOnboarding, true)
            tryCompare(next, "screen", RootGate.SignIn, 10000)
        }

        function test_rapidPresses() {
            writeCleaner(false)
            const view = makeView()
            press(view, "nextButton")
            press(view, "nextButton")
            press(view, "nextButton")
            press(view, "backButton")
            press(view, "backButton")
            // One page on show, the right one, however fast the presses came.
            compare(settledPage(view, 1).titleLine1, "You Can't See It")
            tryVerify(() => blueCapsules(view) === 2, 5000)
        }

        function test_contentPagesScrollInAShortWindow() {
            writeCleaner(false)
            const view = makeView(450)
            for (let page = 0; page < 4; ++page) {
                const shown = settledPage(view, page)
                verify(shown.interactive, "page " + page + " scrolls")
                verify(shown.contentHeight > shown.height)
                if (page < 3)
                    view.viewModel.next()
            }
        }

        // The first page's figures: "Measuring…" while the scan runs, what it measured once it
        // is back, and no card at all when it failed (nothing invented in its place).
        function test_firstPageFigures_data() {
            return [
                { tag: "measuring", measuring: true, size: "", files: "", card: true,
                  shownSize: "Measuring…", shownFiles: "Measuring…" },
                { tag: "measured", measuring: false, size: "334.7 MB", files: "7,797 files",
                  card: true, shownSize: "334.7 MB", shownFiles: "7,797 files" },
                { tag: "failed", measuring: false, size: "", files: "", card: false }
            ]
        }

        function test_firstPageFigures(data) {
            const page = createTemporaryObject(firstPageComponent, root, {
                measuring: data.measuring,
                measuredSize: data.size,
                measuredFiles: data.files
            })
            const card = findChild(page, "figuresCard")
            compare(card.visible, data.card)
            if (!data.card)
                return
            compare(findChild(page, "measuredSizeText").text, data.shownSize)
            compare(findChild(page, "measuredFilesText").text, data.shownFiles)
            // The captions stay as they were.
            verify(findText(card, "Hidden Junk"))
            verify(findText(card, "Files Wasted"))
            // The card sits in the middle of the page, whatever its figures' widths.
            const middle = card.mapToItem(page, card.width / 2, 0).x
            verify(Math.abs(middle - page.width / 2) < 2, middle + " of " + page.width)
        }

        // The last page offers the usage-data choice: on unless turned off before, and the
        // choice is the one the account tab shows.
        function test_lastPageOffersTheUsageChoice() {
            Sandbox.setSetting("shareUsageData", true)
            writeCleaner(false)
            const view = makeView()
            view.viewModel.next(); view.viewModel.next(); view.viewModel.next(); view.viewModel.next()
            const last = settledPage(view, 4)
            const share = findChild(last, "onboardingUsageSwitch")
            verify(share.visible)
            compare(share.checked, true)
            compare(share.text, "Share anonymous usage data")
            mouseClick(share)
            compare(share.checked, false)
            compare(view.viewModel.shareUsageData, false)
            compare(Sandbox.setting("shareUsageData"), false)
            mouseClick(share)
            compare(Sandbox.setting("shareUsageData"), true)
        }

        function findText(item, text) {
            if (item.visible && item.text === text)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findText(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        function test_lastPageForms() {
            const found = "\n📁 Browser caches\n   • Chrome cache - 1.5 GB\n"
            const cases = [
                { tag: "analysing", isAnalyzing: true, results: undefined, spinner: true,
                  findings: false, getStarted: false },
                { tag: "result", isAnalyzing: false,
                  results: { spaceSaved: "1.23GB", itemsCleaned: 1, output: found },
                  figures: { reclaimSize: "1.32 GB", reclaimItems: 1, findings: found,
                             unchosenText: "and 23.4 MB in the Trash, not chosen" },
                  spinner: false, findings: true, getStarted: true,
                  count: "1 items can be cleaned" },
                { tag: "nothing found", isAnalyzing: false,
                  results: { spaceSaved: "0KB", itemsCleaned: 0, output: "" },
                  figures: { reclaimSize: "Zero KB", reclaimItems: 0, findings: "",
                             unchosenText: "" },
                  spinner: false, findings: false, getStarted: true,
                  count: "0 items can be cleaned" },
                { tag: "failed scan", isAnalyzing: false, results: undefined, spinner: false,
                  findings: false, getStarted: false }
            ]
            for (const c of cases) {
                const page = createTemporaryObject(previewComponent, root, Object.assign({
                    isAnalyzing: c.isAnalyzing,
                    previewResults: c.results
                }, c.figures || {}))
                compare(findChild(page, "analyzingColumn").visible, c.spinner, c.tag)
                compare(findChild(page, "resultLoader").visible, c.results !== undefined, c.tag)
                compare(findChild(page, "getStartedButton").visible, c.getStarted, c.tag)
                verify(findChild(page, "previewBackButton").visible, c.tag)
                if (c.results !== undefined) {
                    compare(findChild(page, "spaceSavedText").text, c.figures.reclaimSize, c.tag)
                    compare(findChild(page, "itemCountText").text, c.count, c.tag)
                    compare(findChild(page, "findingsCard").visible, c.findings, c.tag)
                    // What stays unchosen is named apart, never counted in.
                    compare(findChild(page, "unchosenText").visible, c.figures.unchosenText !== "",
                            c.tag)
                    compare(findChild(page, "unchosenText").text, c.figures.unchosenText, c.tag)
                }
            }
        }

        function test_longFindingsAreCutWhileThePageScrolls() {
            let output = ""
            for (let i = 0; i < 80; ++i)
                output += "   • item " + i + " - 1 MB\n"
            const page = createTemporaryObject(previewComponent, root, {
                isAnalyzing: false,
                previewResults: { spaceSaved: "80.0MB", itemsCleaned: 80, output: output },
                findings: output
            })
            const text = findChild(page, "findingsText")
            verify(text.implicitHeight > 180)
            compare(text.height, 180)
            const scroller = findChild(page, "previewScroller")
            verify(scroller.interactive)
            verify(scroller.contentHeight > scroller.height)
        }

        function test_legalLinksOpenTheirPages() {
            Sandbox.recordLegalLinks()
            const notice = createTemporaryObject(noticeComponent, root)
            mouseClick(findChild(notice, "privacyPolicyLink"))
            mouseClick(findChild(notice, "termsOfUseLink"))
            const opened = Sandbox.openedLegalLinks()
            compare(opened.length, 2)
            verify(opened[0].endsWith("/privacy"), opened[0])
            verify(opened[1].endsWith("/terms"), opened[1])
        }

        // The notice is one translated sentence with the two links in it: whatever words a
        // language puts around them, the line reads left to right as the sentence does, with a
        // space where the sentence has one and none elsewhere (a full stop right after a link).
        function test_legalNoticeReadsAsOneSentence_data() {
            return [
                { tag: "English", sentence: undefined,
                  reads: "By continuing, you agreeing with |privacy policy| and |terms of use|" },
                { tag: "words after the links", sentence: "Wenn Sie fortfahren, stimmen Sie der %1 und den %2 zu.",
                  reads: "Wenn Sie fortfahren, stimmen Sie der |privacy policy| und den |terms of use| zu." },
                { tag: "links first, stop after", sentence: "%1 und %2.",
                  reads: "|privacy policy| und |terms of use|." },
                { tag: "links side by side", sentence: "Siehe %1 %2",
                  reads: "Siehe |privacy policy| |terms of use|" }
            ]
        }

        function test_legalNoticeReadsAsOneSentence(data) {
            const notice = createTemporaryObject(noticeComponent, root,
                                                 data.sentence === undefined ? {} : { sentence: data.sentence })
            const row = findChild(notice, "noticeLine")
            tryVerify(() => !isPolishScheduled(row))
            // What is shown, left to right, with the room between neighbours: a gap of a few
            // pixels is a space, touching is none; links are set off by bars.
            const shown = []
            for (let i = 0; i < row.children.length; ++i) {
                const item = row.children[i]
                if (!item.visible || item.width === 0)
                    continue
                const link = item.objectName.endsWith("Link")
                shown.push({ text: link ? "|" + item.text + "|" : item.text,
                             left: item.x + (link ? 0 : item.leftPadding),
                             right: item.x + item.width - (link ? 0 : item.rightPadding) })
            }
            shown.sort((a, b) => a.left - b.left)
            let reads = ""
            for (let i = 0; i < shown.length; ++i) {
                if (i > 0) {
                    const gap = shown[i].left - shown[i - 1].right
                    verify(gap >= 0, "overlaps: " + JSON.stringify(shown))
                    reads += gap >= 3 ? " " : ""
                }
                reads += shown[i].text
            }
            compare(reads, data.reads)
            verify(row.width <= notice.width, "wider than its place")
        }
    }
}
