<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AppListModel</name>
    <message numerus="yes">
        <source>%n associated item(s)</source>
        <extracomment>Files an app left in the user&apos;s folders, as in &quot;2 associated items · 120 MB&quot;</extracomment>
        <translation>
            <numerusform>%n associated item</numerusform>
            <numerusform>%n associated items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppsCommand</name>
    <message numerus="yes">
        <source>%1: moved to the Trash, %n associated item(s) moved to the Trash</source>
        <extracomment>%1 is the app&apos;s name; the English keeps &quot;item(s)&quot; whatever the number</extracomment>
        <translation>
            <numerusform>%1: moved to the Trash, %n associated item(s) moved to the Trash</numerusform>
            <numerusform>%1: moved to the Trash, %n associated item(s) moved to the Trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: uninstalled, %n associated item(s) moved to the Trash</source>
        <translation>
            <numerusform>%1: uninstalled, %n associated item(s) moved to the Trash</numerusform>
            <numerusform>%1: uninstalled, %n associated item(s) moved to the Trash</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ByteCountFormatter</name>
    <message numerus="yes">
        <source>%n file(s)</source>
        <extracomment>A number of files on disk, as in &quot;7,797 files&quot;.</extracomment>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <extracomment>A number of entries in a list (a cache folder, a trashed file, an app), as in &quot;27 items&quot;.</extracomment>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <extracomment>A size below a kilobyte, as in &quot;512 bytes&quot;.</extracomment>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CleanCommand</name>
    <message numerus="yes">
        <source>Skipped: %n entries (--json lists them with the reason)</source>
        <translation>
            <numerusform>Skipped: %n entries (--json lists them with the reason)</numerusform>
            <numerusform>Skipped: %n entries (--json lists them with the reason)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CleanResultPresentation</name>
    <message numerus="yes">
        <source>... and %n more items</source>
        <translation>
            <numerusform>... and %n more items</numerusform>
            <numerusform>... and %n more items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CleanSkippedList</name>
    <message numerus="yes">
        <source>%n entries were left in place</source>
        <translation>
            <numerusform>%n entry was left in place</numerusform>
            <numerusform>%n entries were left in place</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <extracomment>Under a list of skipped entries: how many more there are</extracomment>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PreviewCleanPage</name>
    <message numerus="yes">
        <source>%n items can be cleaned</source>
        <translation>
            <numerusform>%n items can be cleaned</numerusform>
            <numerusform>%n items can be cleaned</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SpaceCommand</name>
    <message numerus="yes">
        <source>%n folder(s)</source>
        <translation>
            <numerusform>%n folder</numerusform>
            <numerusform>%n folders</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SpaceTree</name>
    <message numerus="yes">
        <source>%n other file(s)</source>
        <extracomment>The loose files of a folder, too small to be named one by one</extracomment>
        <translation>
            <numerusform>%n other file</numerusform>
            <numerusform>%n other files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SpaceViewModel</name>
    <message numerus="yes">
        <source>%n folder(s)</source>
        <extracomment>A number of folders on disk, as in &quot;1,234 folders&quot;</extracomment>
        <translation>
            <numerusform>%n folder</numerusform>
            <numerusform>%n folders</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) could not be read</source>
        <translation>
            <numerusform>%n folder could not be read</numerusform>
            <numerusform>%n folders could not be read</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n smaller item(s)</source>
        <extracomment>The map&apos;s one tile for the entries too small to draw each</extracomment>
        <translation>
            <numerusform>%n smaller items</numerusform>
            <numerusform>%n smaller items</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UninstallViewModel</name>
    <message numerus="yes">
        <source>%n app(s) moved to the Trash</source>
        <translation>
            <numerusform>%n app moved to the Trash</numerusform>
            <numerusform>%n apps moved to the Trash</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n app(s) uninstalled successfully</source>
        <extracomment>Flatpaks and snaps, which their own tools remove for good</extracomment>
        <translation>
            <numerusform>%n app uninstalled successfully</numerusform>
            <numerusform>%n apps uninstalled successfully</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <extracomment>%1 is a list of app names; %n the number of apps not named</extracomment>
        <translation>
            <numerusform>%1 and %n more</numerusform>
            <numerusform>%1 and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n apps (%1)</source>
        <extracomment>Several apps at once; %1 lists their names</extracomment>
        <translation>
            <numerusform>%n apps (%1)</numerusform>
            <numerusform>%n apps (%1)</numerusform>
        </translation>
    </message>
</context>
</TS>
