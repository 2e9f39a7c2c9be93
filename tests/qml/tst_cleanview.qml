// The Clean tab as the window shows it, driven by mouse presses on a real cleaning service.
// The service runs fixture scripts in the sandbox home, or the application's own cleaner on
// fixture folders there, and the files on disk say what a clean did.
pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: stage
    width: 700
    height: 1400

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
    // A preview finds its items at once; a clean removes one and then works on until stopped.
    readonly property string stoppable: `
if [ "$1" = --dry-run ]; then
  echo '▶ Logs'
  echo '  ✓ System logs (120 MB dry)'
  echo 'DRY RUN COMPLETE'
  echo 'Space that would be freed: 120 MB'
  echo 'Files cleaned: 7'
  exit 0
fi
echo '▶ Logs'
echo '  ✓ System logs (120 MB)'
while :; do sleep 0.02; done
`

    // What the real cleaner finds in the sandbox home, by category; sizes in whole kibibytes
    // keep the figures clear of rounding edges.
    readonly property var fixture: [
        { category: "user-cache", path: ".cache/photo-editor/render.bin", bytes: 3 << 20 },
        { category: "user-cache", path: ".cache/photo-editor/previews/p1.bin", bytes: 1 << 20 },
        { category: "user-cache", path: ".cache/chat-app/blob.bin", bytes: 512 << 10 },
        { category: "thumbnails", path: ".cache/thumbnails/normal/t1.png", bytes: 256 << 10 },
        { category: "old-logs", path: ".local/state/editor/session.log", bytes: 200 << 10 },
        { category: "trash", path: ".local/share/Trash/files/Holiday photos 2019.zip", bytes: 2 << 20 },
        { category: "trash", path: ".local/share/Trash/info/Holiday photos 2019.zip.trashinfo", bytes: 60 }
    ]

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
            // The Trash unchosen and nothing kept, as on a first start.
            Sandbox.clearSettings()
        }
        function cleanup() {
            // A run left waiting would outlive its view.
            Sandbox.makeFile("release", 0)
        }

        function makeView(service) {
            service = service || Sandbox.makeMoleService()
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
            click(button)
        }
        // Clicks the item once the view has come to rest: cards fade in and out and the ones
        // below slide, and a position read mid-way would land the click on something else.
        function click(item) {
            // The Clean view above the item: the one with a service.
            let view = item
            while (view && view.moleService === undefined)
                view = view.parent
            if (view) {
                const parts = ["progressReveal", "resultReveal", "errorReveal", "keepListReveal",
                               "detailsList"].map(name => findChild(view, name))
                tryVerify(() => parts.every(part => part.progress === (part.shown ? 1 : 0)),
                          5000, "the view is still moving")
            }
            let last = ""
            tryVerify(() => {
                const here = JSON.stringify(item.mapToItem(null, 0, 0))
                const still = here === last
                last = here
                return still
            }, 5000, "the item keeps moving")
            mouseClick(item)
        }
        function release() {
            Sandbox.makeFile("release", 0)
        }
        function confirmation(view) {
            return child(view, "confirmation")
        }
        // A button of the alert, which lives in the window's overlay rather than under the view.
        function alertButton(view, name) {
            return child(confirmation(view).contentItem, name)
        }

        // --- The real cleaner on fixture folders. ----------------------------------------------

        function makeFixture() {
            for (const folder of [".cache", ".local/state", ".local/share/Trash"])
                Sandbox.removeAll(folder)
            for (const file of stage.fixture)
                Sandbox.makeFile(file.path, file.bytes)
            // Only logs untouched for a week count as old.
            Sandbox.makeOld(".local/state/editor/session.log", 30)
        }
        function filesLeft(category) {
            return stage.fixture.filter(file => file.category === category)
                                .filter(file => Sandbox.exists(file.path)).length
        }
        function filesOf(category) {
            return stage.fixture.filter(file => file.category === category).length
        }
        function previewForReal() {
            makeFixture()
            const view = makeView(Sandbox.makeRealMoleService())
            press(view, "previewButton")
            tryCompare(child(view, "resultHeadline"), "text", "Preview Complete", 30000)
            tryCompare(view.viewModel, "isLoading", false)
            verify(view.viewModel.hasPlan)
            return view
        }
        function openDetails(view) {
            click(child(view, "detailsRow"))
            tryCompare(child(view, "detailsList"), "progress", 1)
            return child(view, "planList")
        }
        // The shown row of the plan list that passes the test, or null.
        function planRow(list, test) {
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && test(row))
                    return row
            }
            return null
        }
        function categoryRow(list, id) {
            const row = planRow(list, row => row.isCategory && row.categoryId === id)
            verify(row, "no category " + id)
            return row
        }

        function test_chooseThenClean() {
            const view = previewForReal()
            const list = openDetails(view)
            for (const id of ["user-cache", "thumbnails", "old-logs", "trash"])
                categoryRow(list, id)
            // The Trash holds what people still want back: unchosen, and a trashed file with its
            // record is one item.
            const trash = categoryRow(list, "trash")
            compare(trash.checked, false)
            compare(child(trash, "categoryCheckBox-trash").checked, false)
            compare(child(trash, "categoryCount").text, "1 item")
            verify(categoryRow(list, "thumbnails").checked)

            // Unchecking a category takes it out of the figures at once.
            const savedBefore = view.viewModel.spaceSaved
            const itemsBefore = view.viewModel.itemsCleaned
            click(child(categoryRow(list, "thumbnails"), "categoryCheckBox-thumbnails"))
            tryCompare(categoryRow(list, "thumbnails"), "checked", false)
            verify(child(view, "spaceSavedValue").text !== savedBefore)
            compare(child(view, "itemsCleanedValue").text, (itemsBefore - 1) + " files")

            // Clean Now asks first, naming what goes; nothing is deleted while it asks.
            press(view, "cleanNowButton")
            tryCompare(confirmation(view), "opened", true)
            compare(view.viewModel.isLoading, false)
            const title = child(confirmation(view).contentItem, "confirmationTitle").text
            verify(/^Permanently delete .+ in 3 items\?$/.test(title), title)
            compare(child(confirmation(view).contentItem, "confirmationCategories").text,
                    view.viewModel.confirmationCategories)
            for (const name of ["User caches", "Old logs"])
                verify(view.viewModel.confirmationCategories.indexOf(name) >= 0, name)
            for (const name of ["Thumbnails", "Trash"])
                verify(view.viewModel.confirmationCategories.indexOf(name) < 0, name)
            verify(findText(confirmation(view).contentItem, "This cannot be undone."))
            compare(filesLeft("user-cache"), filesOf("user-cache"))

            click(alertButton(view, "confirmCleanButton"))
            tryCompare(confirmation(view), "visible", false)
            tryCompare(child(view, "resultHeadline"), "text", "Clean Complete", 30000)
            tryCompare(view.viewModel, "isLoading", false)

            // Exactly the shown choice went: the checked categories, not the unchecked one, not
            // the Trash; the folders themselves stay.
            compare(filesLeft("user-cache"), 0)
            compare(filesLeft("old-logs"), 0)
            compare(filesLeft("thumbnails"), filesOf("thumbnails"))
            compare(filesLeft("trash"), filesOf("trash"))
            verify(Sandbox.exists(".cache/thumbnails"))
            // The clean's own list shows what went, without check boxes to choose from.
            const cleaned = child(view, "planList")
            const caches = categoryRow(cleaned, "user-cache")
            compare(child(caches, "categoryCheckBox-user-cache").visible, false)
        }

        function test_cancelDeletesNothing_data() {
            return [
                // The alert's own button, after a preview the person looked at.
                { tag: "Cancel", previewFirst: true, cancel: view => click(alertButton(view, "cancelCleanButton")) },
                // Escape, straight after Clean Now: the preview comes first, then the question.
                { tag: "Escape", previewFirst: false, cancel: () => keyClick(Qt.Key_Escape) }
            ]
        }
        function test_cancelDeletesNothing(data) {
            makeFixture()
            const view = makeView(Sandbox.makeRealMoleService())
            if (data.previewFirst) {
                press(view, "previewButton")
                tryCompare(view.viewModel, "hasResult", true, 30000)
                tryCompare(view.viewModel, "isLoading", false)
                press(view, "cleanNowButton")
            } else {
                press(view, "cleanNowButton")
                compare(child(view, "progressTitle").text, "Previewing Clean")
            }
            tryCompare(confirmation(view), "opened", true, 30000)
            compare(child(view, "resultHeadline").text, "Preview Complete")

            data.cancel(view)
            tryCompare(confirmation(view), "visible", false)
            compare(view.viewModel.isConfirming, false)
            // Give a clean that should not have started the time to do harm.
            wait(300)
            compare(view.viewModel.isLoading, false)
            for (const file of stage.fixture)
                verify(Sandbox.exists(file.path), file.path)
            // The preview stays up, to be chosen from again.
            compare(child(view, "resultHeadline").text, "Preview Complete")
            verify(child(view, "cleanNowButton").enabled)
        }

        // Opens the user caches of a real preview and presses "Always keep" on its smaller item.
        function keepChatApp(view) {
            const list = openDetails(view)
            click(categoryRow(list, "user-cache"))
            tryCompare(categoryRow(list, "user-cache"), "expanded", true)
            const itemRows = () => {
                const rows = []
                for (let i = 0; i < list.count; ++i) {
                    const row = list.itemAtIndex(i)
                    if (row && !row.isCategory && row.categoryId === "user-cache")
                        rows.push(row)
                }
                return rows
            }
            // A category opens to its items, largest first, paths from the home folder.
            tryVerify(() => itemRows().length === 2)
            const items = itemRows()
            compare(items.map(row => row.path), ["~/.cache/photo-editor", "~/.cache/chat-app"])
            compare(child(items[0], "itemPath").elide, Text.ElideMiddle)
            click(child(items[1], "keepButton"))
            tryCompare(view.viewModel.keepList, "length", 1)
            compare(view.viewModel.keepList[0], "~/.cache/chat-app")
            tryCompare(child(items[1], "keptMark"), "visible", true)
            compare(child(items[0], "keptMark").visible, false)
        }

        // In a short window the result comes in below the fold: its headline and figures are
        // brought into view once it has slid in.
        function test_resultComesIntoViewInAShortWindow() {
            makeFixture()
            const service = Sandbox.makeRealMoleService()
            tryCompare(service, "isChecking", false)
            const view = createTemporaryObject(viewComponent, stage,
                                               { moleService: service, width: 650, height: 180 })
            // The button itself is all but out of sight at this height.
            view.viewModel.previewButtonTapped()
            tryCompare(view.viewModel, "hasResult", true, 30000)
            const scroller = child(view, "cleanScroller")
            const figures = child(view, "spaceSavedValue")
            tryVerify(() => {
                const place = figures.mapToItem(scroller, 0, 0)
                return place.y >= 0 && place.y + figures.height <= scroller.height
            }, 5000, "the figures stay below the fold")
            verify(scroller.contentY > 0)
        }

        function test_keepList() {
            const view = previewForReal()
            const keepCard = child(view, "keepListReveal")
            compare(keepCard.visible, false)
            keepChatApp(view)
            tryCompare(keepCard, "opacity", 1)
            compare(child(view, "keptPath").text, "~/.cache/chat-app")

            // Taken off the list again, the card goes.
            click(child(view, "removeKeptButton"))
            tryCompare(view.viewModel.keepList, "length", 0)
            tryCompare(keepCard, "visible", false)
        }

        // The next preview leaves a kept folder out, and a clean leaves it on disk.
        function test_keptItemSurvivesTheClean() {
            const view = previewForReal()
            keepChatApp(view)
            press(view, "previewButton")
            tryCompare(view.viewModel, "isLoading", true)
            tryCompare(view.viewModel, "isLoading", false, 30000)
            compare(view.viewModel.hasError, false, view.viewModel.errorMessage)
            const list = child(view, "planList")
            tryVerify(() => planRow(list, row => row.isCategory && row.categoryId === "user-cache"))
            if (!categoryRow(list, "user-cache").expanded)
                click(categoryRow(list, "user-cache"))
            tryVerify(() => planRow(list, row => row.path === "~/.cache/photo-editor"))
            verify(!planRow(list, row => row.path === "~/.cache/chat-app"))

            press(view, "cleanNowButton")
            tryCompare(confirmation(view), "opened", true)
            click(alertButton(view, "confirmCleanButton"))
            tryCompare(child(view, "resultHeadline"), "text", "Clean Complete", 30000)
            verify(Sandbox.exists(".cache/chat-app/blob.bin"))
            verify(!Sandbox.exists(".cache/photo-editor"))
        }

        // --- Fixture scripts. ------------------------------------------------------------------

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
            verify(child(view, "stopButton").enabled)

            release()
            tryCompare(child(view, "resultHeadline"), "text", "Preview Complete", 20000)
            tryCompare(result, "opacity", 1)
            compare(child(view, "spaceSavedValue").text, "1.93 GB")
            compare(child(view, "itemsCleanedValue").text, "1,234 files")
            for (const words of ["No files were deleted", "Would Save", "Would Clean",
                                 "See what would be cleaned"])
                verify(findText(result, words), words)
            tryCompare(progress, "visible", false)
            verify(child(view, "previewButton").enabled)

            // A cleaner without a report: the details are the sections its summary groups.
            const details = child(view, "detailsList")
            compare(details.visible, false)
            compare(child(view, "detailsChevron").name, "chevron.down")
            click(child(view, "detailsRow"))
            tryCompare(details, "progress", 1)
            compare(child(view, "detailsChevron").name, "chevron.up")
            for (const line of ["Browser caches", "Chrome cache - 1.5 GB", "Safari cache - 300 MB"])
                verify(findText(details, line), line)

            // Clean Now asks first; the preview stays until the answer.
            Sandbox.removeAll("release")
            press(view, "cleanNowButton")
            tryCompare(confirmation(view), "opened", true)
            compare(view.viewModel.hasResult, true)
            compare(view.viewModel.isLoading, false)

            // Delete takes the preview's card away at once and shows the clean's own progress.
            click(alertButton(view, "confirmCleanButton"))
            compare(view.viewModel.hasResult, false)
            compare(child(view, "progressTitle").text, "Cleaning Your Computer")
            compare(child(view, "progressStatus").text, "Initializing cleanup...")
            tryCompare(result, "visible", false)
            tryCompare(confirmation(view), "visible", false)

            release()
            tryCompare(child(view, "resultHeadline"), "text", "Clean Complete", 20000)
            tryCompare(result, "opacity", 1)
            // The summary's 120 MB (1024-based) in the file manager's units.
            compare(child(view, "spaceSavedValue").text, "125.8 MB")
            compare(child(view, "itemsCleanedValue").text, "7 files")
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
            tryCompare(child(view, "progressStatus"), "text", "Scanning Chrome cache...", 20000)
            release()
            tryCompare(child(view, "resultHeadline"), "text", "Preview Complete", 20000)
        }

        function test_stop_data() {
            return [
                // A stopped preview saw only part of the folders: nothing is shown as found.
                { tag: "preview", clean: false },
                // A stopped clean shows what it removed until then, and says it was stopped.
                { tag: "clean", clean: true }
            ]
        }
        function test_stop(data) {
            Sandbox.writeCleanScript(data.clean ? stage.stoppable : stage.findings)
            const view = makeView()
            if (data.clean) {
                press(view, "previewButton")
                tryCompare(view.viewModel, "hasResult", true, 20000)
                tryCompare(view.viewModel, "isLoading", false)
                press(view, "cleanNowButton")
                tryCompare(confirmation(view), "opened", true)
                click(alertButton(view, "confirmCleanButton"))
                tryCompare(view.viewModel, "statusText", "Cleaning System logs...", 20000)
            } else {
                press(view, "previewButton")
            }
            const stop = child(view, "stopButton")
            tryCompare(stop, "visible", true)
            verify(stop.enabled)
            click(stop)
            // Until the cleaner is gone, the card says so and a second press has nothing to do.
            compare(child(view, "progressStatus").text, "Stopping...")
            compare(stop.enabled, false)

            tryCompare(view.viewModel, "isLoading", false, 20000)
            compare(view.viewModel.hasError, false)
            if (!data.clean) {
                compare(view.viewModel.hasResult, false)
                tryCompare(child(view, "progressReveal"), "visible", false)
                compare(child(view, "resultReveal").visible, false)
                return
            }
            tryCompare(child(view, "resultReveal"), "opacity", 1)
            compare(child(view, "resultHeadline").text, "Clean Stopped")
            compare(child(view, "resultSubline").text,
                    "Stopped before the end: the figures cover what was removed until then")
            verify(findText(child(view, "resultCard"), "Space Saved"))
            // The next run starts from a fresh Stop button.
            release()
            Sandbox.writeCleanScript(stage.findings)
            press(view, "previewButton")
            tryCompare(view.viewModel, "isLoading", true)
            verify(child(view, "stopButton").enabled)
            tryCompare(view.viewModel, "isLoading", false, 20000)
        }

        // A preview of tens of thousands of items: the list makes rows for what is on screen, and
        // still reaches the last one.
        function test_rowsAreMadeOnDemand() {
            Sandbox.writeCleanScript(`
report=$3
{
  printf '%s\\0' V 1 C user-cache 'User caches' T user-cache "$HOME/.cache"
  i=0
  while [ $i -lt 20000 ]; do printf '%s\\0' I f $((i + 1)) 1 "item$i.bin"; i=$((i + 1)); done
} > "$report"
echo 'DRY RUN COMPLETE'
echo 'Space that would be freed: 195 MB'
echo 'Files cleaned: 20000'
`)
            const view = makeView()
            press(view, "previewButton")
            tryCompare(view.viewModel, "hasResult", true, 30000)
            tryCompare(view.viewModel, "isLoading", false)
            const list = openDetails(view)
            click(categoryRow(list, "user-cache"))
            tryCompare(list, "count", 20001)
            verify(list.contentItem.children.length < 100,
                   list.contentItem.children.length + " rows made")
            // Largest first: the last row is the smallest item.
            list.positionViewAtEnd()
            tryVerify(() => planRow(list, row => row.path === "~/.cache/item0.bin"))
            verify(list.contentItem.children.length < 100,
                   list.contentItem.children.length + " rows made")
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

        // --- The result card on its own. ---------------------------------------------------------

        function test_resultCardWording_data() {
            return [
                { tag: "preview", dryRun: true, stopped: false, headline: "Preview Complete",
                  symbol: "eye.circle.fill", tint: Theme.blue,
                  words: ["No files were deleted", "Would Save", "Would Clean",
                          "See what would be cleaned"],
                  absent: ["Space Saved", "Items Cleaned"] },
                { tag: "clean", dryRun: false, stopped: false, headline: "Clean Complete",
                  symbol: "checkmark.circle.fill", tint: Theme.green,
                  words: ["Space Saved", "Items Cleaned", "See what was cleaned"],
                  absent: ["No files were deleted", "Would Save", "Would Clean",
                           "Stopped before the end: the figures cover what was removed until then"] },
                { tag: "stopped clean", dryRun: false, stopped: true, headline: "Clean Stopped",
                  symbol: "exclamationmark.circle.fill", tint: Theme.orange,
                  words: ["Space Saved", "Items Cleaned",
                          "Stopped before the end: the figures cover what was removed until then"],
                  absent: ["No files were deleted", "Would Save", "Clean Complete"] }
            ]
        }
        function test_resultCardWording(data) {
            const card = createTemporaryObject(cardComponent, stage,
                                               { isDryRun: data.dryRun, wasStopped: data.stopped })
            compare(child(card, "resultHeadline").text, data.headline)
            compare(card.accentColor, data.tint)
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
            for (const other of ["eye.circle.fill", "checkmark.circle.fill",
                                 "exclamationmark.circle.fill"].filter(s => s !== data.symbol))
                verify(symbols.indexOf(other) < 0, other)
        }
        function collectSymbols(item, into) {
            if (item.visible && item.name !== undefined && item.size !== undefined)
                into.push(item.name)
            for (let i = 0; i < item.children.length; ++i)
                collectSymbols(item.children[i], into)
        }

        function test_skippedEntries_data() {
            const entries = [
                { path: "~/.cache/mozilla/firefox/abc.default/cache2", reason: "Firefox is running" },
                { path: "~/.cache/app/locked.db", reason: "changed since the preview" }
            ]
            return [
                { tag: "none", entries: [], count: 0, shown: false, more: "" },
                // One reads in the singular.
                { tag: "one", entries: [entries[0]], count: 1, shown: true, more: "",
                  heading: "1 entry was left in place" },
                { tag: "all listed", entries: entries, count: 2, shown: true, more: "",
                  heading: "2 entries were left in place" },
                // The card lists the first ones and counts the rest.
                { tag: "more than listed", entries: entries, count: 250, shown: true,
                  more: "and 248 more", heading: "250 entries were left in place" }
            ]
        }
        function test_skippedEntries(data) {
            const card = createTemporaryObject(cardComponent, stage, {
                isDryRun: false, skippedEntries: data.entries, skippedCount: data.count })
            const section = child(card, "skippedSection")
            compare(section.visible, data.shown)
            if (!data.shown)
                return
            compare(child(section, "skippedHeading").text, data.heading)
            const list = child(section, "skippedList")
            compare(list.count, data.entries.length)
            for (const entry of data.entries) {
                verify(findText(section, entry.path), entry.path)
                verify(findText(section, entry.reason), entry.reason)
            }
            compare(findText(section, "and 248 more") !== null, data.more !== "")
        }
    }
}
