// Renders the Uninstall tab in each of its states, and the Full Disk Access guide, into PNG files
// for a person to look at. Not a tst_ file, so the test run leaves it alone; scripts/screenshots
// runs it once per appearance, writing into the working directory.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 700
    height: 700

    Rectangle {
        id: backdrop
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Component {
        id: viewComponent
        UninstallView {
            anchors.fill: parent
        }
    }
    Component {
        id: guideComponent
        Rectangle {
            width: 500
            height: 450
            color: Theme.windowBackground
            PermissionsView {
                anchors.fill: parent
                settingsLink: "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"
            }
        }
    }

    TestCase {
        name: "UninstallGallery"
        when: windowShown

        readonly property string appearance: Appearance.isDark ? "dark" : "light"

        function shot(item, name) {
            wait(400) // spinners, fonts and shapes settle
            grabImage(item).save("uninstall-" + name + "-" + appearance + ".png")
        }

        function icon(color, letter) {
            return '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">'
                 + '<rect x="4" y="4" width="56" height="56" rx="14" fill="' + color + '"/>'
                 + '<text x="32" y="43" font-size="30" font-family="sans-serif" font-weight="bold" '
                 + 'fill="white" text-anchor="middle">' + letter + '</text></svg>'
        }

        function entry(name, exec, iconValue) {
            return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec
                 + "\nIcon=" + iconValue + "\n"
        }

        // The apps a Linux user has: AppImages (one named by its desktop entry, one by its file
        // name), a per-user and a system Flatpak, a snap; and what some of them left behind.
        function fixture() {
            Sandbox.writeCleanScript("exit 0")
            for (const path of ["Applications", ".local/share", ".config", ".cache", ".var", "var", "snap"])
                Sandbox.removeAll(path)
            Sandbox.makeFile("Applications/Krita-5.2.2-x86_64.AppImage", 215000000)
            Sandbox.writeText(".local/share/applications/appimagekit_krita.desktop",
                              entry("Krita", "%HOME%/Applications/Krita-5.2.2-x86_64.AppImage %F",
                                    "appimagekit_krita"))
            Sandbox.writeText(".local/share/icons/hicolor/scalable/apps/appimagekit_krita.svg",
                              icon("#5b4de0", "K"))
            Sandbox.makeFile(".config/krita/kritarc", 12000)
            Sandbox.makeFile(".cache/krita/thumbs.db", 48000000)
            Sandbox.makeFile("Applications/Tools/LocalSend-1.15.4-linux-x86-64.AppImage", 31000000)
            Sandbox.makeFile("Applications/Quenvale.AppImage", 500000)

            for (const [dir, id, name, color, letter, bytes] of [
                     [".local/share/flatpak", "org.gnome.Podcasts", "Podcasts", "#9141ac", "P", 9000000],
                     ["var/lib/flatpak", "org.mozilla.Thunderbird", "Thunderbird", "#0a84ff", "T", 88000000]]) {
                // Deployed as flatpak leaves it: a commit folder with its deploy record and
                // metadata.
                const app = dir + "/app/" + id
                const commit = "c0ffee".repeat(10) + "c0ff"
                Sandbox.makeFile(app + "/x86_64/stable/" + commit + "/files/bin/" + name, bytes)
                Sandbox.makeFile(app + "/x86_64/stable/" + commit + "/deploy", 200)
                Sandbox.writeText(app + "/x86_64/stable/" + commit + "/metadata",
                                  "[Application]\nname=" + id + "\n")
                Sandbox.makeLink(commit, app + "/x86_64/stable/active")
                Sandbox.makeLink("x86_64/stable", app + "/current")
                Sandbox.writeText(dir + "/exports/share/applications/" + id + ".desktop",
                                  entry(name, "flatpak run " + id, id))
                Sandbox.writeText(dir + "/exports/share/icons/hicolor/scalable/apps/" + id + ".svg",
                                  icon(color, letter))
            }
            Sandbox.makeFile(".var/app/org.gnome.Podcasts/data/podcasts.db", 2400000)

            Sandbox.makeLink("42", "snap/spotify/current")
            Sandbox.writeText("snap/spotify/42/meta/gui/icon.svg", icon("#1db954", "S"))
            Sandbox.writeText("var/lib/snapd/desktop/applications/spotify_spotify.desktop",
                              entry("Spotify", "/snap/bin/spotify", "%HOME%/snap/spotify/42/meta/gui/icon.svg"))
            Sandbox.makeFile("var/lib/snapd/snaps/spotify_42.snap", 180000000)
        }

        function makeView(service) {
            const view = createTemporaryObject(viewComponent, root, { moleService: service })
            tryVerify(() => view.wasShown, 10000)
            tryCompare(view.viewModel, "isLoading", false, 20000)
            return view
        }

        function row(view, name) {
            return findChild(view, "appRow-" + name)
        }

        function test_states() {
            fixture()
            // The banner shows where the platform has the permission and it is missing.
            let view = makeView(Sandbox.makeMoleServiceWithoutFullDiskAccess())
            shot(view, "list-banner")

            tryVerify(() => row(view, "Thunderbird") !== null, 10000)
            mouseClick(row(view, "Krita"))
            mouseClick(row(view, "Podcasts"))
            shot(view, "selection")

            mouseClick(findChild(view, "uninstallSelectedButton"))
            tryCompare(findChild(view, "confirmation"), "opened", true)
            shot(root, "confirmation")
            mouseClick(findChild(findChild(view, "confirmation").contentItem, "cancelUninstallButton"))
            tryCompare(findChild(view, "confirmation"), "visible", false)

            mouseClick(findChild(findChild(view, "fullDiskAccessBanner"), "grantPermissionButton"))
            tryCompare(findChild(view, "permissionsSheet"), "opened", true)
            shot(root, "sheet")
            mouseClick(findChild(findChild(view, "permissionsSheet").contentItem, "cancelButton"))
            tryCompare(findChild(view, "permissionsSheet"), "visible", false)
            view.destroy()

            // Without the banner (as on Linux): a run of two where one fails.
            view = makeView(Sandbox.makeMoleService())
            mouseClick(row(view, "Krita"))
            mouseClick(row(view, "LocalSend"))
            Sandbox.removeAll("Applications/Tools/LocalSend-1.15.4-linux-x86-64.AppImage")
            view.viewModel.uninstallSelectedApps()
            tryVerify(() => view.viewModel.successMessage !== "", 20000)
            tryCompare(view.viewModel, "isLoading", false, 20000)
            shot(view, "messages")

            view.viewModel.searchText = "photoshop"
            shot(view, "search-no-match")
            view.viewModel.searchText = "o"
            shot(view, "search")
            view.destroy()

            for (const path of ["Applications", ".local/share/flatpak", "var", "snap"])
                Sandbox.removeAll(path)
            view = makeView(Sandbox.makeMoleService())
            shot(view, "empty")
            view.destroy()
        }

        function test_guide() {
            const guide = createTemporaryObject(guideComponent, root)
            shot(guide, "guide")
        }
    }
}
