<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ByteCountFormatter</name>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>TB</translation>
    </message>
    <message>
        <source>PB</source>
        <translation>PB</translation>
    </message>
    <message>
        <source>EB</source>
        <translation>EB</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <extracomment>A number of files on disk, as in &quot;7,797 files&quot;.</extracomment>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n item(s)</source>
        <extracomment>A number of entries in a list (a cache folder, a trashed file, an app), as in &quot;27 items&quot;.</extracomment>
        <translation>
            <numerusform>%n Objekt</numerusform>
            <numerusform>%n Objekte</numerusform>
        </translation>
    </message>
    <message>
        <source>Zero KB</source>
        <extracomment>The size of nothing at all, as the file manager writes it.</extracomment>
        <translation>Null KB</translation>
    </message>
    <message numerus="yes">
        <source>%n byte(s)</source>
        <extracomment>A size below a kilobyte, as in &quot;512 bytes&quot;.</extracomment>
        <translation>
            <numerusform>%n Byte</numerusform>
            <numerusform>%n Byte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CleanResultPresentation</name>
    <message>
        <source>the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and %1 in %2, not chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CleanViewModel</name>
    <message>
        <source>Freed %1 of the %2 chosen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clean was stopped before the end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 not removed; the list below says why.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 had gone since the preview.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some items had shrunk since the preview.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permanently delete %1 in %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always kept: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlatformWords</name>
    <message>
        <source>Clean Your Mac</source>
        <translation>Mac bereinigen</translation>
    </message>
    <message>
        <source>Clean Your Computer</source>
        <translation>Computer bereinigen</translation>
    </message>
    <message>
        <source>Cleaning Your Mac</source>
        <translation>Mac wird bereinigt</translation>
    </message>
    <message>
        <source>Cleaning Your Computer</source>
        <translation>Computer wird bereinigt</translation>
    </message>
    <message>
        <source>Your Mac is Drowning</source>
        <translation>Ihr Mac geht unter</translation>
    </message>
    <message>
        <source>Your Computer is Drowning</source>
        <translation>Ihr Computer geht unter</translation>
    </message>
    <message>
        <source>Right now, thousands of invisible files are clogging your Mac</source>
        <translation>Gerade jetzt verstopfen Tausende unsichtbarer Dateien Ihren Mac</translation>
    </message>
    <message>
        <source>Right now, thousands of invisible files are clogging your computer</source>
        <translation>Gerade jetzt verstopfen Tausende unsichtbarer Dateien Ihren Computer</translation>
    </message>
    <message>
        <source>Every minute you use your Mac, this problem gets worse. Apps create cache files, download temporary data, and leave digital trash behind.</source>
        <translation>Mit jeder Minute, die Sie Ihren Mac nutzen, wird das Problem größer. Apps legen Cache-Dateien an, laden temporäre Daten herunter und hinterlassen digitalen Müll.</translation>
    </message>
    <message>
        <source>Every minute you use your computer, this problem gets worse. Apps create cache files, download temporary data, and leave digital trash behind.</source>
        <translation>Mit jeder Minute, die Sie Ihren Computer nutzen, wird das Problem größer. Anwendungen legen Cache-Dateien an, laden temporäre Daten herunter und hinterlassen digitalen Müll.</translation>
    </message>
    <message>
        <source>These apps and more are secretly filling your Mac with junk:</source>
        <translation>Diese und weitere Apps füllen Ihren Mac heimlich mit Datenmüll:</translation>
    </message>
    <message>
        <source>These apps and more are secretly filling your computer with junk:</source>
        <translation>Diese und weitere Anwendungen füllen Ihren Computer heimlich mit Datenmüll:</translation>
    </message>
    <message>
        <source>Safari/Chrome Cache</source>
        <translation>Safari-/Chrome-Cache</translation>
    </message>
    <message>
        <source>Browser Cache</source>
        <translation>Browser-Cache</translation>
    </message>
    <message>
        <source>Xcode/Dev Tools</source>
        <translation>Xcode/Entwicklertools</translation>
    </message>
    <message>
        <source>Developer Tools</source>
        <translation>Entwicklerwerkzeuge</translation>
    </message>
    <message>
        <source>macOS System Junk</source>
        <translation>macOS-Systemmüll</translation>
    </message>
    <message>
        <source>System Junk</source>
        <translation>Systemmüll</translation>
    </message>
    <message>
        <source>Your Mac&apos;s Performance</source>
        <translation>Die Leistung Ihres Macs</translation>
    </message>
    <message>
        <source>Your Computer&apos;s Performance</source>
        <translation>Die Leistung Ihres Computers</translation>
    </message>
    <message>
        <source>Your Mac used to be so much faster</source>
        <translation>Ihr Mac war früher so viel schneller</translation>
    </message>
    <message>
        <source>Your computer used to be so much faster</source>
        <translation>Ihr Computer war früher so viel schneller</translation>
    </message>
    <message>
        <source>Two powerful tools to take back control of your Mac</source>
        <translation>Zwei starke Werkzeuge, mit denen Sie Ihren Mac wieder im Griff haben</translation>
    </message>
    <message>
        <source>Two powerful tools to take back control of your computer</source>
        <translation>Zwei starke Werkzeuge, mit denen Sie Ihren Computer wieder im Griff haben</translation>
    </message>
    <message>
        <source>Caches, logs, and temp files pile up daily. You can&apos;t see them in Finder, but they&apos;re wasting gigabytes. Apps never clean up after themselves.</source>
        <translation>Caches, Protokolle und temporäre Dateien sammeln sich täglich an. Im Finder sehen Sie sie nicht, aber sie verschwenden Gigabytes. Apps räumen nie hinter sich auf.</translation>
    </message>
    <message>
        <source>Caches, logs, and temp files pile up daily. You can&apos;t see them in your file manager, but they&apos;re wasting gigabytes. Apps never clean up after themselves.</source>
        <translation>Caches, Protokolle und temporäre Dateien sammeln sich täglich an. In der Dateiverwaltung sehen Sie sie nicht, aber sie verschwenden Gigabytes. Anwendungen räumen nie hinter sich auf.</translation>
    </message>
    <message>
        <source>Analyzing your Mac...</source>
        <translation>Ihr Mac wird analysiert …</translation>
    </message>
    <message>
        <source>Analyzing your computer...</source>
        <translation>Ihr Computer wird analysiert …</translation>
    </message>
    <message>
        <source>This junk is slowing down your Mac</source>
        <translation>Dieser Datenmüll bremst Ihren Mac aus</translation>
    </message>
    <message>
        <source>This junk is slowing down your computer</source>
        <translation>Dieser Datenmüll bremst Ihren Computer aus</translation>
    </message>
    <message>
        <source>Join 10,000+ users who cleaned their Macs</source>
        <translation>Schließen Sie sich über 10.000 Nutzern an, die ihren Mac bereinigt haben</translation>
    </message>
    <message>
        <source>Join 10,000+ users who cleaned their computers</source>
        <translation>Schließen Sie sich über 10.000 Nutzern an, die ihren Computer bereinigt haben</translation>
    </message>
    <message>
        <source>Failed to delete app - please try restarting your Mac</source>
        <translation>App konnte nicht gelöscht werden – bitte starten Sie Ihren Mac neu</translation>
    </message>
    <message>
        <source>Failed to delete app - please try restarting your computer</source>
        <translation>Anwendung konnte nicht gelöscht werden – bitte starten Sie Ihren Computer neu</translation>
    </message>
</context>
<context>
    <name>ProblemPage1</name>
    <message>
        <source>Measuring…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpaceView</name>
    <message>
        <source>Choose Folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Clean</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpaceViewModel</name>
    <message>
        <source>Choose a Folder to Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved “%1” to the Trash: %2 freed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved “%1” to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emptying the Trash frees its %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>%1 %2 is available, but its download is not secure; get it from the website</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageDataSwitch</name>
    <message>
        <source>Share anonymous usage data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quenvale</name>
    <message>
        <source>Usage: quenvale [--help] [--version] [Qt options]

Quenvale: frees disk space safely. Opens the window with its tools: Clean (previews what a
clean would remove, then removes exactly what you chose), Uninstall (apps and their
associated files, into the Trash) and Space (a map of where the disk space goes).

Options:
  --help       show this text
  --version    show the version

Qt&apos;s own options (such as -platform NAME) are accepted as well. The same work from a
terminal, without the window: quenvale-cli --help.
</source>
        <translation>Aufruf: quenvale [--help] [--version] [Qt-Optionen]

Quenvale: gibt Speicherplatz sicher frei. Öffnet das Fenster mit seinen Werkzeugen: Bereinigen
(zeigt vorab, was eine Bereinigung entfernen würde, und entfernt dann genau das Ausgewählte),
Deinstallieren (Anwendungen und ihre zugehörigen Dateien, in den Papierkorb) und Speicherplatz
(eine Karte, die zeigt, wo der Platz auf dem Datenträger bleibt).

Optionen:
  --help       diesen Text anzeigen
  --version    die Version anzeigen

Qts eigene Optionen (etwa -platform NAME) werden ebenfalls angenommen. Dasselbe im
Terminal, ohne Fenster: quenvale-cli --help.
</translation>
    </message>
    <message>
        <source>Usage: quenvale [--help] [--version] [Qt options]
</source>
        <translation>Aufruf: quenvale [--help] [--version] [Qt-Optionen]
</translation>
    </message>
    <message>
        <source>quenvale: option &apos;%1&apos; needs a value</source>
        <translation>quenvale: Option „%1“ braucht einen Wert</translation>
    </message>
    <message>
        <source>quenvale: unknown option &apos;%1&apos;</source>
        <translation>quenvale: unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>quenvale: unexpected argument &apos;%1&apos;</source>
        <translation>quenvale: unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>Try &apos;quenvale --help&apos; for more information.
</source>
        <translation>Weitere Informationen mit „quenvale --help“.
</translation>
    </message>
</context>
</TS>
