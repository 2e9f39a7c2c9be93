<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CleanConfirmation</name>
    <message>
        <source>This cannot be undone.</source>
        <translation>Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete</source>
        <extracomment>Button of the alert before a clean: deletes the chosen files for good</extracomment>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>CleanDetailsRow</name>
    <message>
        <source>Details</source>
        <extracomment>Row of the result card that opens the list of what a run found</extracomment>
        <translation>Details</translation>
    </message>
</context>
<context>
    <name>CleanHeader</name>
    <message>
        <source>Remove system caches, logs, and temporary files</source>
        <translation>System-Caches, Protokolle und temporäre Dateien entfernen</translation>
    </message>
</context>
<context>
    <name>CleanKeepListCard</name>
    <message>
        <source>Always kept</source>
        <extracomment>Heading of the list of paths a clean never removes</extracomment>
        <translation>Immer behalten</translation>
    </message>
    <message>
        <source>Previews and cleans leave these alone</source>
        <translation>Vorschau und Bereinigung lassen diese unangetastet</translation>
    </message>
    <message>
        <source>Remove</source>
        <extracomment>Takes a path off the keep-list again</extracomment>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <extracomment>Accessible name of the button that takes the path %1 off the keep-list</extracomment>
        <translation>%1 entfernen</translation>
    </message>
</context>
<context>
    <name>CleanPlanRow</name>
    <message>
        <source>Hide items of %1</source>
        <extracomment>Accessible name of a category row that closes its items; %1 is the category</extracomment>
        <translation>Objekte von %1 ausblenden</translation>
    </message>
    <message>
        <source>Show items of %1</source>
        <extracomment>Accessible name of a category row that opens its items; %1 is the category</extracomment>
        <translation>Objekte von %1 einblenden</translation>
    </message>
    <message>
        <source>Always keep</source>
        <extracomment>Puts a path on the keep-list: cleans leave it alone from now on</extracomment>
        <translation>Immer behalten</translation>
    </message>
    <message>
        <source>Kept</source>
        <extracomment>Mark of a path that is on the keep-list</extracomment>
        <translation>Behalten</translation>
    </message>
</context>
<context>
    <name>CleanProgressCard</name>
    <message>
        <source>Previewing Clean</source>
        <translation>Vorschau der Bereinigung</translation>
    </message>
    <message>
        <source>No files will be deleted</source>
        <translation>Es werden keine Dateien gelöscht</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Stop</source>
        <extracomment>Stops the running preview or clean</extracomment>
        <translation>Stoppen</translation>
    </message>
</context>
<context>
    <name>CleanResultCard</name>
    <message>
        <source>Preview Complete</source>
        <translation>Vorschau abgeschlossen</translation>
    </message>
    <message>
        <source>Clean Stopped</source>
        <translation>Bereinigung gestoppt</translation>
    </message>
    <message>
        <source>Clean Complete</source>
        <translation>Bereinigung abgeschlossen</translation>
    </message>
    <message>
        <source>No files were deleted</source>
        <translation>Es wurden keine Dateien gelöscht</translation>
    </message>
    <message>
        <source>Stopped before the end: the figures cover what was removed until then</source>
        <translation>Vorzeitig gestoppt: Die Zahlen umfassen, was bis dahin entfernt wurde</translation>
    </message>
    <message>
        <source>Would Save</source>
        <extracomment>Label over the size a preview would free, or a clean freed</extracomment>
        <translation>Würde freigeben</translation>
    </message>
    <message>
        <source>Space Saved</source>
        <translation>Freigegeben</translation>
    </message>
    <message>
        <source>Would Clean</source>
        <extracomment>Label over the number of items a preview would remove, or a clean removed</extracomment>
        <translation>Würde bereinigen</translation>
    </message>
    <message>
        <source>Items Cleaned</source>
        <translation>Bereinigt</translation>
    </message>
    <message>
        <source>See what would be cleaned</source>
        <translation>Ansehen, was bereinigt würde</translation>
    </message>
    <message>
        <source>See what was cleaned</source>
        <translation>Ansehen, was bereinigt wurde</translation>
    </message>
</context>
<context>
    <name>CleanSkippedList</name>
    <message>
        <source>1 entry was left in place</source>
        <translation>1 Eintrag wurde belassen</translation>
    </message>
    <message numerus="yes">
        <source>%n entries were left in place</source>
        <translation>
            <numerusform>%n Eintrag wurde belassen</numerusform>
            <numerusform>%n Einträge wurden belassen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <extracomment>Under a list of skipped entries: how many more there are</extracomment>
        <translation>
            <numerusform>und %n weiterer</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CleanView</name>
    <message>
        <source>Preview Clean (Dry Run)</source>
        <translation>Vorschau der Bereinigung (Probelauf)</translation>
    </message>
    <message>
        <source>Clean Now</source>
        <translation>Jetzt bereinigen</translation>
    </message>
</context>
<context>
    <name>FullDiskAccessBanner</name>
    <message>
        <source>Full Disk Access required to uninstall apps</source>
        <translation>Zum Deinstallieren von Apps ist Festplattenvollzugriff nötig</translation>
    </message>
    <message>
        <source>Grant Permission</source>
        <translation>Zugriff erlauben</translation>
    </message>
</context>
<context>
    <name>PermissionsView</name>
    <message>
        <source>Click &apos;Open System Settings&apos; below</source>
        <translation>Unten auf „Systemeinstellungen öffnen“ klicken</translation>
    </message>
    <message>
        <source>Navigate to Privacy &amp; Security → Full Disk Access</source>
        <translation>„Datenschutz &amp; Sicherheit“ → „Festplattenvollzugriff“ öffnen</translation>
    </message>
    <message>
        <source>Enable the toggle for &apos;Quenvale&apos;</source>
        <translation>Den Schalter für „Quenvale“ einschalten</translation>
    </message>
    <message>
        <source>Restart Quenvale</source>
        <translation>Quenvale neu starten</translation>
    </message>
    <message>
        <source>Permissions Required</source>
        <translation>Berechtigungen erforderlich</translation>
    </message>
    <message>
        <source>Quenvale needs Full Disk Access to uninstall applications.</source>
        <translation>Quenvale benötigt Festplattenvollzugriff, um Anwendungen zu deinstallieren.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Systemeinstellungen öffnen</translation>
    </message>
</context>
<context>
    <name>SpaceConfirmation</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb legen</translation>
    </message>
</context>
<context>
    <name>SpaceHeader</name>
    <message>
        <source>Disk Space</source>
        <translation>Speicherplatz</translation>
    </message>
    <message>
        <source>See which folders and files take up the most room</source>
        <translation>Sehen, welche Ordner und Dateien den meisten Platz belegen</translation>
    </message>
</context>
<context>
    <name>SpaceItemMenu</name>
    <message>
        <source>Open</source>
        <extracomment>Menu item: opens the folder in the map</extracomment>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Reveal in Folder</source>
        <translation>Im Ordner zeigen</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Pfad kopieren</translation>
    </message>
    <message>
        <source>Move to Trash…</source>
        <translation>In den Papierkorb legen…</translation>
    </message>
    <message>
        <source>Open Clean</source>
        <extracomment>Goes to the Clean tab, which can empty this entry</extracomment>
        <translation>Bereinigen öffnen</translation>
    </message>
</context>
<context>
    <name>SpaceLargestList</name>
    <message>
        <source>Largest Files</source>
        <translation>Größte Dateien</translation>
    </message>
    <message>
        <source>Largest files</source>
        <translation>Größte Dateien</translation>
    </message>
    <message>
        <source>Clean can free this</source>
        <translation>Bereinigen kann dies freigeben</translation>
    </message>
    <message>
        <source>Open Clean</source>
        <translation>Bereinigen öffnen</translation>
    </message>
    <message>
        <source>Reveal %1</source>
        <extracomment>%1 is a file name</extracomment>
        <translation>%1 im Ordner zeigen</translation>
    </message>
    <message>
        <source>Copy Path of %1</source>
        <extracomment>%1 is a file name</extracomment>
        <translation>Pfad von %1 kopieren</translation>
    </message>
    <message>
        <source>Move %1 to Trash</source>
        <extracomment>%1 is a file name</extracomment>
        <translation>%1 in den Papierkorb legen</translation>
    </message>
    <message>
        <source>No files here</source>
        <translation>Keine Dateien hier</translation>
    </message>
</context>
<context>
    <name>SpaceTile</name>
    <message>
        <source>%1, Clean can free this</source>
        <extracomment>A tile of the disk space map; %1 is its name and size, e.g. &quot;Caches, 1.2 GB&quot;</extracomment>
        <translation>%1, Bereinigen kann dies freigeben</translation>
    </message>
    <message>
        <source>Folder: press to open</source>
        <translation>Ordner: zum Öffnen drücken</translation>
    </message>
</context>
<context>
    <name>SpaceTreemap</name>
    <message>
        <source>Disk space map</source>
        <translation>Speicherplatzkarte</translation>
    </message>
    <message>
        <source>This folder is empty</source>
        <translation>Dieser Ordner ist leer</translation>
    </message>
</context>
<context>
    <name>SpaceView</name>
    <message>
        <source>Folder to scan</source>
        <translation>Zu scannender Ordner</translation>
    </message>
    <message>
        <source>Choose Folder…</source>
        <translation>Ordner wählen…</translation>
    </message>
    <message>
        <source>Scan Again</source>
        <translation>Erneut scannen</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scannen</translation>
    </message>
    <message>
        <source>Stop</source>
        <extracomment>Stops the running scan</extracomment>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Scanning… %1</source>
        <extracomment>%1 is the running count of the scan, e.g. &quot;1,234 files · 56 folders · 5.6 GB&quot;</extracomment>
        <translation>Wird gescannt… %1</translation>
    </message>
    <message>
        <source>Open Clean</source>
        <translation>Bereinigen öffnen</translation>
    </message>
    <message>
        <source>Up</source>
        <extracomment>Goes from the shown folder to the one that holds it</extracomment>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Folder size %1</source>
        <translation>Ordnergröße %1</translation>
    </message>
    <message>
        <source>Clean can free this folder</source>
        <translation>Bereinigen kann diesen Ordner freigeben</translation>
    </message>
    <message>
        <source>Click a folder to open it; right-click for more</source>
        <translation>Ordner anklicken zum Öffnen; Rechtsklick für mehr</translation>
    </message>
    <message>
        <source>Clean can free this</source>
        <translation>Bereinigen kann dies freigeben</translation>
    </message>
    <message>
        <source>Measuring every folder…</source>
        <translation>Alle Ordner werden gemessen…</translation>
    </message>
    <message>
        <source>Press Scan to see which folders and files take the most space.</source>
        <translation>„Scannen“ drücken, um zu sehen, welche Ordner und Dateien den meisten Platz belegen.</translation>
    </message>
</context>
<context>
    <name>UninstallBottomBar</name>
    <message>
        <source>Refresh</source>
        <extracomment>Reads the list of installed apps again</extracomment>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Uninstall Selected (%1)</source>
        <extracomment>%1 is how many apps are marked</extracomment>
        <translation>Auswahl deinstallieren (%1)</translation>
    </message>
</context>
<context>
    <name>UninstallConfirmation</name>
    <message>
        <source>Confirm Uninstall</source>
        <translation>Deinstallation bestätigen</translation>
    </message>
    <message>
        <source>No associated files found</source>
        <translation>Keine zugehörigen Dateien gefunden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <extracomment>Button of the alert: removes the chosen apps and files</extracomment>
        <translation>Deinstallieren</translation>
    </message>
</context>
<context>
    <name>UninstallHeader</name>
    <message>
        <source>Uninstall Apps</source>
        <translation>Apps deinstallieren</translation>
    </message>
    <message>
        <source>Completely remove apps and their associated files</source>
        <translation>Apps und ihre zugehörigen Dateien vollständig entfernen</translation>
    </message>
</context>
<context>
    <name>UninstallSearchBox</name>
    <message>
        <source>Search apps...</source>
        <translation>Apps durchsuchen...</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche leeren</translation>
    </message>
</context>
<context>
    <name>UninstallView</name>
    <message>
        <source>Loading applications...</source>
        <translation>Anwendungen werden geladen...</translation>
    </message>
    <message>
        <source>Applications</source>
        <extracomment>Accessible name of the list of installed apps</extracomment>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <source>No applications found</source>
        <translation>Keine Anwendungen gefunden</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
</TS>
