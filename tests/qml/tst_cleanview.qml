// The Clean tab as the window shows it, driven by mouse presses on a real cleaning service.
// The service runs fixture scripts in the sandbox home.
pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: stage
    width: 700
    height: 1100

    // Waits in the script until the test lets it go, so the running state can be looked at.
    readonly property string held: 'while [ ! -e "$HOME/release" ]; do sleep 0.02; done\n'
    readonly property string findings: held + `
if [ "$1" = --dry-run ]; then
  printf '\\033[1m▶ Browser caches\\033[0m\\n'
  echo '  ✓ Chrome cache (1.5 GB dry)'
  echo '  ✓ Safari cache (300 MB dry)'
  echo 'DRY RUN COMPLETE'
  echo 'Space freed: 1.8 GB'
  echo 'Files cleaned: 1,234'
else
  echo '▶ Logs'
  echo '  ✓ System logs (120 MB)'
  echo 'CLEANUP COMPLETE'
  echo 'Space freed: 120 MB'
  echo 'Files cleaned: 7'
fi
`

    Component {
        id: viewComponent
        CleanView {}
    }
    Component {
        id: errorComponent
        CleanErrorCard {
            width: 600
        }
    }
    Component {
        id: cardComponent
        CleanResultCard {
            width: 600
            spaceSaved: "2.5GB"
            itemsCleaned: 1234
        }
    }

    TestCase {
        name: "CleanView"
        when: windowShown

        function init() {
            Sandbox.removeAll("release")
        }
        function cleanup() {
            // A run left waiting would outlive its view.
            Sandbox.makeFile("release", 0)
        }

        function makeView() {
            const service = Sandbox.makeMoleService()
            tryCompare(service, "isChecking", false)
            const view = createTemporaryObject(viewComponent, stage,
                                               { moleService: service, width: stage.width,
                                                 height: stage.height })
            verify(view)
            return view
        }
        function child(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }
        // The visible text item that reads exactly this, anywhere below item.
        function findText(item, text) {
            if (item.visible && item.text === text && item.font !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findText(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }
        function press(view, name) {
            const button = child(view, name)
            verify(button.enabled, name + " is disabled")
            mouseClick(button)
        }
        function release() {
            Sandbox.makeFile("release", 0)
        }

        function test_previewThenClean() {
            Sandbox.writeCleanScript(stage.findings)
            const view = makeView()
            const progress = child(view, "progressReveal")
            const result = child(view, "resultReveal")
            compare(progress.visible, false)
            compare(result.visible, false)

            press(view, "previewButton")
            tryCompare(progress, "visible", true)
            compare(child(view, "progressTitle").text, "Previewing Clean")
            // The service has said nothing yet: the screen's own status shows.
            compare(child(view, "progressStatus").text, "Initializing scan...")
            compare(child(view, "previewButton").enabled, false)
            compare(child(view, "cleanNowButton").enabled, false)

            release()
            tryCompare(child(view, "resultHeadline"), "text", "Preview Complete", 20000)
            tryCompare(result, "opacity", 1)
            compare(child(view, "spaceSavedValue").text, "1.8GB")
            compare(child(view, "itemsCleanedValue").text, "1234")
            for (const words of ["No files were deleted", "Would Save", "Would Clean",
                                 "See what would be cleaned"])
                verify(findText(result, words), words)
            tryCompare(progress, "visible", false)
            verify(child(view, "previewButton").enabled)

            // The details open under the row with the sections the result groups.
            const details = child(view, "detailsList")
            compare(details.visible, false)
            compare(child(view, "detailsChevron").name, "chevron.down")
            mouseClick(child(view, "detailsRow"))
            tryCompare(details, "progress", 1)
            compare(child(view, "detailsChevron").name, "chevron.up")
            for (const line of ["Browser caches", "Chrome cache - 1.5 GB", "Safari cache - 300 MB"])
                verify(findText(details, line), line)

            // Clean Now takes the preview's card away at once and shows its own progress.
            Sandbox.removeAll("release")
            press(view, "cleanNowButton")
            compare(view.viewModel.hasResult, false)
            compare(child(view, "progressTitle").text, "Cleaning Your Mac")
            compare(child(view, "progressStatus").text, "Initializing cleanup...")
            tryCompare(result, "visible", false)

            release()
            tryCompare(child(view, "resultHeadline"), "text", "Clean Complete", 20000)
            tryCompare(result, "opacity", 1)
            compare(child(view, "spaceSavedValue").text, "120MB")
            compare(child(view, "itemsCleanedValue").text, "7")
            verify(findText(result, "Space Saved"))
            verify(!findText(result, "No files were deleted"))
            // The details were left open, and now list what the clean removed.
            tryCompare(details, "progress", 1)
            verify(!findText(details, "Browser caches"))
            tryCompare(progress, "visible", false)
        }

        function test_statusFollowsTheScript() {
            Sandbox.writeCleanScript("echo '  ✓ Chrome cache (1.5 GB dry)'\n" + stage.findings)
            const view = makeView()
            press(view, "previewButton")
            tryCompare(child(view, "progressStatus"), "text", "Cleaning Chrome cache...", 20000)
            release()
            tryCompare(child(view, "resultHeadline"), "text", "Preview Complete", 20000)
        }

        function test_failureShowsTheErrorCard() {
            Sandbox.writeCleanScript("echo 'disk on fire' >&2\nexit 2")
            const view = makeView()
            const error = child(view, "errorReveal")
            press(view, "previewButton")
            tryCompare(error, "opacity", 1, 20000)
            compare(view.viewModel.errorMessage, "Command failed: disk on fire\n")
            // Shown without the error text's closing newline, which would draw as an empty line.
            compare(child(view, "errorText").text, "Command failed: disk on fire")
            compare(child(view, "resultReveal").visible, false)
            tryCompare(child(view, "progressReveal"), "visible", false)
            verify(child(view, "cleanNowButton").enabled)

            // A following successful preview takes the error card away.
            Sandbox.writeCleanScript(stage.findings)
            release()
            press(view, "previewButton")
            tryCompare(error, "visible", false)
            tryCompare(child(view, "resultHeadline"), "text", "Preview Complete", 20000)
        }

        // A cleaner that fails after printing its whole run hands all of it over as the error
        // text; the card shows its start instead of growing a page per thousand lines.
        function test_errorCardKeepsToItsStart() {
            const lines = []
            for (let i = 0; i < 5000; ++i)
                lines.push("line " + i + " of a long failure")
            const card = createTemporaryObject(errorComponent, stage,
                                               { message: "Command failed: " + lines.join("\n") + "\n" })
            const text = child(card, "errorText")
            compare(text.lineCount, 12)
            verify(text.truncated)
            verify(card.implicitHeight < 400, "card height " + card.implicitHeight)
        }

        function test_resultCardWording_data() {
            return [
                { tag: "preview", dryRun: true, headline: "Preview Complete",
                  symbol: "eye.circle.fill", words: ["No files were deleted", "Would Save",
                                                      "Would Clean", "See what would be cleaned"],
                  absent: ["Space Saved", "Items Cleaned"] },
                { tag: "clean", dryRun: false, headline: "Clean Complete",
                  symbol: "checkmark.circle.fill",
                  words: ["Space Saved", "Items Cleaned", "See what was cleaned"],
                  absent: ["No files were deleted", "Would Save", "Would Clean"] }
            ]
        }
        function test_resultCardWording(data) {
            const card = createTemporaryObject(cardComponent, stage, { isDryRun: data.dryRun })
            compare(child(card, "resultHeadline").text, data.headline)
            compare(card.accentColor, data.dryRun ? Theme.blue : Theme.green)
            compare(child(card, "spaceSavedValue").color, card.tint)
            verify(findText(card, "2.5GB"))
            verify(findText(card, "1234"))
            for (const words of data.words)
                verify(findText(card, words), words)
            for (const words of data.absent)
                verify(!findText(card, words), words)
            const symbols = []
            collectSymbols(card, symbols)
            verify(symbols.indexOf(data.symbol) >= 0, data.symbol)
            const other = data.dryRun ? "checkmark.circle.fill" : "eye.circle.fill"
            verify(symbols.indexOf(other) < 0, other)
        }
        function collectSymbols(item, into) {
            if (item.visible && item.name !== undefined && item.size !== undefined)
                into.push(item.name)
            for (let i = 0; i < item.children.length; ++i)
                collectSymbols(item.children[i], into)
        }
    }
}
