<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AccountView</name>
    <message>
        <source>No email</source>
        <extracomment>Shown in place of the signed-in person&apos;s e-mail address when the account has none</extracomment>
        <translation>Keine E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Signed in</source>
        <translation>Angemeldet</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Need Help?</source>
        <translation>Brauchen Sie Hilfe?</translation>
    </message>
    <message>
        <source>Our support team is ready to help with any questions about Quenvale</source>
        <translation>Unser Support-Team hilft Ihnen gern bei allen Fragen zu Quenvale</translation>
    </message>
    <message>
        <source>Rate us</source>
        <translation>Bewerten Sie uns</translation>
    </message>
    <message>
        <source>Anonymous signals about which screens and actions are used, never your files or your e-mail address, help us improve Quenvale.</source>
        <translation>Anonyme Signale darüber, welche Ansichten und Aktionen genutzt werden – niemals Ihre Dateien oder Ihre E-Mail-Adresse –, helfen uns, Quenvale zu verbessern.</translation>
    </message>
</context>
<context>
    <name>AppInventory</name>
    <message>
        <source>Unknown</source>
        <extracomment>In place of an app&apos;s size that could not be measured</extracomment>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>AppListModel</name>
    <message numerus="yes">
        <source>%n associated item(s)</source>
        <extracomment>Files an app left in the user&apos;s folders, as in &quot;2 associated items · 120 MB&quot;</extracomment>
        <translation>
            <numerusform>%n zugehöriges Objekt</numerusform>
            <numerusform>%n zugehörige Objekte</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppMover</name>
    <message>
        <source>Could not move Quenvale to Applications. You may need to do this manually.

Error: %1</source>
        <translation>Quenvale konnte nicht nach „Programme“ bewegt werden. Möglicherweise müssen Sie das von Hand tun.

Fehler: %1</translation>
    </message>
    <message>
        <source>Move Failed</source>
        <translation>Bewegen fehlgeschlagen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Could not copy the link %1.</source>
        <translation>Der Link %1 konnte nicht kopiert werden.</translation>
    </message>
    <message>
        <source>Could not create %1.</source>
        <translation>%1 konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Move Quenvale to Applications?</source>
        <translation>Quenvale nach „Programme“ bewegen?</translation>
    </message>
    <message>
        <source>Quenvale works best when installed in your Applications folder. Would you like to move it there now?</source>
        <translation>Quenvale funktioniert am besten, wenn es in Ihrem Ordner „Programme“ installiert ist. Möchten Sie es jetzt dorthin bewegen?</translation>
    </message>
    <message>
        <source>Move to Applications</source>
        <translation>Nach „Programme“ bewegen</translation>
    </message>
    <message>
        <source>Don&apos;t Move</source>
        <translation>Nicht bewegen</translation>
    </message>
    <message>
        <source>Replace Existing App?</source>
        <translation>Vorhandene App ersetzen?</translation>
    </message>
    <message>
        <source>An older version of Quenvale already exists in Applications. Replace it?</source>
        <translation>In „Programme“ befindet sich bereits eine ältere Version von Quenvale. Ersetzen?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Successfully Moved!</source>
        <translation>Erfolgreich bewegt!</translation>
    </message>
    <message>
        <source>Quenvale has been moved to Applications. The app will now restart from its new location.</source>
        <translation>Quenvale wurde nach „Programme“ bewegt. Die App startet jetzt von ihrem neuen Ort aus neu.</translation>
    </message>
    <message>
        <source>Relaunch</source>
        <translation>Neu starten</translation>
    </message>
</context>
<context>
    <name>AppRowView</name>
    <message>
        <source>Cannot be removed: %1</source>
        <extracomment>Under an app that cannot be removed; %1 says why (&quot;Part of the system&quot;)</extracomment>
        <translation>Kann nicht entfernt werden: %1</translation>
    </message>
</context>
<context>
    <name>AppSources</name>
    <message>
        <source>Flatpak · system</source>
        <extracomment>A Flatpak installed for every user of the computer</extracomment>
        <translation>Flatpak · System</translation>
    </message>
    <message>
        <source>Flatpak · user</source>
        <translation>Flatpak · Benutzer</translation>
    </message>
</context>
<context>
    <name>Appcast</name>
    <message>
        <source>The update feed is not valid: %1</source>
        <translation>Der Update-Feed ist ungültig: %1</translation>
    </message>
    <message>
        <source>document type declarations are not accepted.</source>
        <translation>Dokumenttyp-Deklarationen werden nicht akzeptiert.</translation>
    </message>
    <message>
        <source>it is not an RSS document.</source>
        <translation>Er ist kein RSS-Dokument.</translation>
    </message>
    <message>
        <source>%1 (line %2).</source>
        <extracomment>%1 is what the XML reader found wrong, %2 the line it found it in</extracomment>
        <translation>%1 (Zeile %2).</translation>
    </message>
    <message>
        <source>it has no channel.</source>
        <translation>Er hat keinen Kanal.</translation>
    </message>
</context>
<context>
    <name>AppcastFetcher</name>
    <message>
        <source>The update feed is larger than %1 KB.</source>
        <translation>Der Update-Feed ist größer als %1 KB.</translation>
    </message>
    <message>
        <source>The update server did not answer in time.</source>
        <translation>Der Update-Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The update feed moved to an address that is not allowed: %1</source>
        <translation>Der Update-Feed wurde an eine nicht erlaubte Adresse verschoben: %1</translation>
    </message>
    <message>
        <source>The update feed could not be loaded (HTTP %1).</source>
        <translation>Der Update-Feed konnte nicht geladen werden (HTTP %1).</translation>
    </message>
    <message>
        <source>The update feed could not be loaded: %1</source>
        <translation>Der Update-Feed konnte nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>The update check was cancelled.</source>
        <translation>Die Suche nach Updates wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>AppsCommand</name>
    <message>
        <source>unknown argument &quot;%1&quot;</source>
        <translation>unbekanntes Argument „%1“</translation>
    </message>
    <message>
        <source>--yes belongs to uninstall</source>
        <translation>--yes gehört zu uninstall</translation>
    </message>
    <message>
        <source>uninstall needs the id of at least one app (quenvale-cli apps lists them)</source>
        <translation>uninstall braucht die ID mindestens einer Anwendung (quenvale-cli apps listet sie auf)</translation>
    </message>
    <message>
        <source>No applications found. Looked in %1.</source>
        <translation>Keine Anwendungen gefunden. Gesucht in %1.</translation>
    </message>
    <message>
        <source>quenvale-cli: uninstall moves apps and their files to the Trash; pass --yes to confirm when standard input is not a terminal</source>
        <translation>quenvale-cli: uninstall bewegt Anwendungen und ihre Dateien in den Papierkorb; bestätigen Sie mit --yes, wenn die Standardeingabe kein Terminal ist</translation>
    </message>
    <message>
        <source>quenvale-cli: no app has the id &quot;%1&quot; (quenvale-cli apps lists them); nothing was removed</source>
        <translation>quenvale-cli: keine Anwendung hat die ID „%1“ (quenvale-cli apps listet sie auf); nichts wurde entfernt</translation>
    </message>
    <message>
        <source>This uninstalls:</source>
        <extracomment>Before the question; the apps follow on the next lines</extracomment>
        <translation>Dies deinstalliert:</translation>
    </message>
    <message>
        <source>Total: %1.</source>
        <extracomment>%1 is the size of everything the uninstall removes</extracomment>
        <translation>Insgesamt: %1.</translation>
    </message>
    <message>
        <source>Nothing was removed.</source>
        <translation>Nichts wurde entfernt.</translation>
    </message>
    <message numerus="yes">
        <source>%1: moved to the Trash, %n associated item(s) moved to the Trash</source>
        <extracomment>%1 is the app&apos;s name; the English keeps &quot;item(s)&quot; whatever the number</extracomment>
        <translation>
            <numerusform>%1: in den Papierkorb gelegt, %n zugehöriges Objekt in den Papierkorb gelegt</numerusform>
            <numerusform>%1: in den Papierkorb gelegt, %n zugehörige Objekte in den Papierkorb gelegt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1: uninstalled, %n associated item(s) moved to the Trash</source>
        <translation>
            <numerusform>%1: deinstalliert, %n zugehöriges Objekt in den Papierkorb gelegt</numerusform>
            <numerusform>%1: deinstalliert, %n zugehörige Objekte in den Papierkorb gelegt</numerusform>
        </translation>
    </message>
    <message>
        <source>left in place: %1</source>
        <translation>an Ort und Stelle belassen: %1</translation>
    </message>
    <message>
        <source>quenvale-cli: %1 (see --help)</source>
        <translation>quenvale-cli: %1 (siehe --help)</translation>
    </message>
    <message>
        <source>not removable: %1</source>
        <extracomment>%1 says why an app cannot be uninstalled (&quot;Part of the system&quot;)</extracomment>
        <translation>nicht entfernbar: %1</translation>
    </message>
    <message>
        <source>quenvale-cli: %1 cannot be uninstalled: %2; nothing was removed</source>
        <extracomment>%1 is the app&apos;s name, %2 why it cannot be uninstalled</extracomment>
        <translation>quenvale-cli: %1 kann nicht deinstalliert werden: %2; nichts wurde entfernt</translation>
    </message>
    <message>
        <source>Removing %1 also removes: %2</source>
        <extracomment>%1 is the app&apos;s name, %2 the packages removed with it</extracomment>
        <translation>Mit %1 wird auch entfernt: %2</translation>
    </message>
</context>
<context>
    <name>AuthError</name>
    <message>
        <source>The account server could not complete the request (HTTP status %1).</source>
        <translation>Der Kontoserver konnte die Anfrage nicht ausführen (HTTP-Status %1).</translation>
    </message>
    <message>
        <source>The account server %1 could not be found. Check your internet connection and try again.</source>
        <translation>Der Kontoserver %1 wurde nicht gefunden. Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Could not connect to the account server %1. Check your internet connection and try again.</source>
        <translation>Keine Verbindung zum Kontoserver %1. Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The account server %1 took too long to answer. Try again in a moment.</source>
        <translation>Der Kontoserver %1 hat zu lange nicht geantwortet. Versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>A secure connection to the account server %1 could not be made.</source>
        <translation>Es konnte keine sichere Verbindung zum Kontoserver %1 hergestellt werden.</translation>
    </message>
    <message>
        <source>The connection to the account server %1 failed. Check your internet connection and try again.</source>
        <translation>Die Verbindung zum Kontoserver %1 ist fehlgeschlagen. Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Auth session missing!</source>
        <translation>Keine Anmeldesitzung vorhanden!</translation>
    </message>
    <message>
        <source>The account server sent an answer that could not be read.</source>
        <translation>Der Kontoserver hat eine Antwort gesendet, die nicht gelesen werden konnte.</translation>
    </message>
</context>
<context>
    <name>AuthMainButton</name>
    <message>
        <source>Loading</source>
        <extracomment>Accessible name of the spinner on the sign-in button while a request runs</extracomment>
        <translation>Wird geladen</translation>
    </message>
</context>
<context>
    <name>AuthenticationView</name>
    <message>
        <source>Verify Code</source>
        <translation>Code bestätigen</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Check your email for the code</source>
        <translation>Sehen Sie in Ihren E-Mails nach dem Code</translation>
    </message>
    <message>
        <source>We&apos;ll send you a code</source>
        <translation>Wir senden Ihnen einen Code</translation>
    </message>
    <message>
        <source>Email Address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>name@example.com</source>
        <extracomment>Placeholder of the e-mail field: an example address</extracomment>
        <translation>name@beispiel.de</translation>
    </message>
    <message>
        <source>Sending code to</source>
        <extracomment>Label above the e-mail address the sign-in code was sent to</extracomment>
        <translation>Code wird gesendet an</translation>
    </message>
    <message>
        <source>Change</source>
        <extracomment>Button that goes back to change the e-mail address</extracomment>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>Verification Code</source>
        <translation>Bestätigungscode</translation>
    </message>
    <message>
        <source>Enter 6-digit code</source>
        <translation>6-stelligen Code eingeben</translation>
    </message>
    <message>
        <source>Resend Code</source>
        <translation>Code erneut senden</translation>
    </message>
    <message>
        <source>Send Code</source>
        <translation>Code senden</translation>
    </message>
    <message>
        <source>Code Sent!</source>
        <translation>Code gesendet!</translation>
    </message>
    <message>
        <source>No Password Needed</source>
        <translation>Kein Passwort nötig</translation>
    </message>
    <message>
        <source>Check your inbox (and spam folder) for the verification code. It expires in 5 minutes.</source>
        <translation>Sehen Sie in Ihrem Posteingang (und im Spam-Ordner) nach dem Bestätigungscode. Er ist 5 Minuten lang gültig.</translation>
    </message>
    <message>
        <source>We&apos;ll send a 6-digit code to your email. Simple and secure.</source>
        <translation>Wir senden einen 6-stelligen Code an Ihre E-Mail-Adresse. Einfach und sicher.</translation>
    </message>
</context>
<context>
    <name>AuthenticationViewModel</name>
    <message>
        <source>Please enter a valid email address</source>
        <translation>Bitte geben Sie eine gültige E-Mail-Adresse ein</translation>
    </message>
    <message>
        <source>Code sent! Check your email (and spam folder).</source>
        <translation>Code gesendet! Sehen Sie in Ihren E-Mails nach (auch im Spam-Ordner).</translation>
    </message>
    <message>
        <source>Please enter a 6-digit code</source>
        <translation>Bitte geben Sie einen 6-stelligen Code ein</translation>
    </message>
    <message>
        <source>Verified! Logging you in...</source>
        <translation>Bestätigt! Sie werden angemeldet...</translation>
    </message>
</context>
<context>
    <name>BackendConfig</name>
    <message>
        <source>The account server address &quot;%1&quot; is not a valid web address.</source>
        <translation>Die Adresse des Kontoservers „%1“ ist keine gültige Webadresse.</translation>
    </message>
    <message>
        <source>The account server address %1 uses plain http; only https is allowed for a server on another computer.</source>
        <translation>Die Adresse des Kontoservers %1 verwendet unverschlüsseltes http; für einen Server auf einem anderen Computer ist nur https erlaubt.</translation>
    </message>
</context>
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
    <name>CleanCategory</name>
    <message>
        <source>User caches</source>
        <translation>Benutzer-Caches</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Vorschaubilder</translation>
    </message>
    <message>
        <source>Trash</source>
        <translation>Papierkorb</translation>
    </message>
    <message>
        <source>Developer caches</source>
        <translation>Entwickler-Caches</translation>
    </message>
    <message>
        <source>Browser caches</source>
        <translation>Browser-Caches</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Protokolle</translation>
    </message>
    <message>
        <source>pip cache</source>
        <translation>pip-Cache</translation>
    </message>
    <message>
        <source>npm cache</source>
        <translation>npm-Cache</translation>
    </message>
    <message>
        <source>Yarn cache</source>
        <translation>Yarn-Cache</translation>
    </message>
    <message>
        <source>Go build cache</source>
        <translation>Go-Build-Cache</translation>
    </message>
    <message>
        <source>Cargo registry cache</source>
        <translation>Cargo-Registry-Cache</translation>
    </message>
    <message>
        <source>Xcode DerivedData</source>
        <translation>Xcode DerivedData</translation>
    </message>
    <message>
        <source>iOS DeviceSupport</source>
        <translation>iOS DeviceSupport</translation>
    </message>
    <message>
        <source>CoreSimulator caches</source>
        <translation>CoreSimulator-Caches</translation>
    </message>
    <message>
        <source>Firefox cache</source>
        <translation>Firefox-Cache</translation>
    </message>
    <message>
        <source>Chromium cache</source>
        <translation>Chromium-Cache</translation>
    </message>
    <message>
        <source>Chrome cache</source>
        <translation>Chrome-Cache</translation>
    </message>
    <message>
        <source>Safari cache</source>
        <translation>Safari-Cache</translation>
    </message>
    <message>
        <source>Old logs</source>
        <translation>Alte Protokolle</translation>
    </message>
    <message>
        <source>User logs</source>
        <translation>Benutzerprotokolle</translation>
    </message>
</context>
<context>
    <name>CleanCommand</name>
    <message>
        <source>Usage: quenvale-cli &lt;command&gt; [options]

Commands:
  preview          list what a clean would remove; deletes nothing
  clean            preview, show what will go and ask, then remove exactly that
  apps             list the installed apps with their sizes and associated files
  uninstall ID...  uninstall the apps with these ids (from &quot;apps&quot;)
  space [PATH]     show where the disk space of PATH goes

Preview:
  quenvale-cli preview [--only ID,...] [--skip ID,...] [--json] [--timeout SECONDS]
      list what a clean would remove, by category; deletes nothing

Clean:
  quenvale-cli clean [--plan FILE] [--only ID,...] [--skip ID,...] [--yes] [--json]
      preview, show what will go and ask, then remove exactly that

Apps:
  quenvale-cli apps [--json]
      list the installed apps with their sizes and the files they left in your
      folders

Uninstall:
  quenvale-cli uninstall ID... [--yes] [--json]
      uninstall the apps with these ids (from &quot;apps&quot;): each app and its associated
      files go to the Trash (Flatpaks and snaps through their own tools); asks
      first unless --yes

Space:
  quenvale-cli space [PATH] [--top N] [--json]
      show where the disk space of PATH (default: the home folder) goes: the
      total, then the largest files (--top N, default 20) and the largest entries
      at the top

Options:
  --json          print the result as JSON on standard output; a failure prints
                  {&quot;error&quot;: &quot;...&quot;} and exits non-zero
  --plan FILE     clean: remove only what FILE lists (the JSON of a preview, with
                  categories or items taken out as you like) and still passes the checks
  --only ID,...   clean: only these categories (the Trash is cleaned only when named
                  here, or selected in a plan)
  --skip ID,...   clean: leave these categories alone
  --yes           clean or uninstall without asking (needed when standard input is not
                  a terminal)
  --timeout SECONDS  preview or clean: stop the run after this long, as
                     Ctrl-C does, and exit with status 124 (no limit unless given)
  --verbose       write the engine&apos;s diagnostic lines to standard error
  --help          show this text
  --version       show the version

Ctrl-C (or SIGTERM, SIGHUP) during a preview or clean lets the removal under way finish,
starts nothing new, prints what was done and exits with 130 (143, 129); a second Ctrl-C
ends the cleaner at once.

Category ids: user-cache, thumbnails, trash, dev-pip, dev-npm, dev-yarn, dev-go, dev-cargo,
browser-firefox, browser-chromium, browser-chrome, old-logs (a preview lists the ones it found).
</source>
        <extracomment>The whole of --help; keep the option names, the ids and the column layout</extracomment>
        <translation>Aufruf: quenvale-cli &lt;Befehl&gt; [Optionen]

Befehle:
  preview          zeigen, was eine Bereinigung entfernen würde; löscht nichts
  clean            Vorschau, zeigen, was entfernt wird, nachfragen, dann genau das entfernen
  apps             die installierten Anwendungen mit Größen und zugehörigen Dateien auflisten
  uninstall ID...  die Anwendungen mit diesen IDs deinstallieren (aus „apps“)
  space [PFAD]     zeigen, wofür der Speicherplatz von PFAD verwendet wird

Vorschau:
  quenvale-cli preview [--only ID,...] [--skip ID,...] [--json] [--timeout SEKUNDEN]
      nach Kategorien zeigen, was eine Bereinigung entfernen würde; löscht nichts

Bereinigen:
  quenvale-cli clean [--plan DATEI] [--only ID,...] [--skip ID,...] [--yes] [--json]
      Vorschau, zeigen, was entfernt wird, nachfragen, dann genau das entfernen

Anwendungen:
  quenvale-cli apps [--json]
      die installierten Anwendungen mit ihren Größen und den Dateien auflisten,
      die sie in Ihren Ordnern hinterlassen haben

Deinstallieren:
  quenvale-cli uninstall ID... [--yes] [--json]
      die Anwendungen mit diesen IDs deinstallieren (aus „apps“): jede Anwendung
      und ihre zugehörigen Dateien kommen in den Papierkorb (Flatpaks und Snaps
      über ihre eigenen Werkzeuge); fragt vorher nach, außer mit --yes

Speicherplatz:
  quenvale-cli space [PFAD] [--top N] [--json]
      zeigen, wofür der Speicherplatz von PFAD (Standard: der persönliche Ordner)
      verwendet wird: die Summe, dann die größten Dateien (--top N, Standard 20)
      und die größten Einträge der obersten Ebene

Optionen:
  --json          das Ergebnis als JSON auf der Standardausgabe ausgeben; ein Fehler
                  gibt {&quot;error&quot;: &quot;...&quot;} aus und endet mit einem Status ungleich null
  --plan DATEI    clean: nur entfernen, was DATEI auflistet (das JSON einer Vorschau,
                  nach Belieben ohne Kategorien oder Einträge), wenn es die Prüfungen besteht
  --only ID,...   clean: nur diese Kategorien (der Papierkorb wird nur geleert, wenn
                  er hier genannt oder in einem Plan ausgewählt ist)
  --skip ID,...   clean: diese Kategorien nicht anrühren
  --yes           ohne Nachfrage bereinigen oder deinstallieren (nötig, wenn die
                  Standardeingabe kein Terminal ist)
  --timeout SEKUNDEN  preview oder clean: den Lauf nach dieser Zeit anhalten, wie
                     Strg-C es tut, und mit Status 124 enden (ohne Angabe keine Grenze)
  --verbose       die Diagnosezeilen der Engine auf die Standardfehlerausgabe schreiben
  --help          diesen Text anzeigen
  --version       die Version anzeigen

Strg-C (oder SIGTERM, SIGHUP) während einer Vorschau oder Bereinigung lässt die laufende
Entfernung zu Ende gehen, beginnt nichts Neues, gibt aus, was erledigt wurde, und endet mit
130 (143, 129); ein zweites Strg-C beendet die Bereinigung sofort.

Kategorie-IDs: user-cache, thumbnails, trash, dev-pip, dev-npm, dev-yarn, dev-go, dev-cargo,
browser-firefox, browser-chromium, browser-chrome, old-logs (eine Vorschau listet die gefundenen auf).
</translation>
    </message>
    <message>
        <source>%1 in %2 (%3)</source>
        <extracomment>%1 is a size, %2 a number of items, %3 a number of files</extracomment>
        <translation>%1 in %2 (%3)</translation>
    </message>
    <message>
        <source>Space that would be freed: %1</source>
        <translation>Frei werdender Speicherplatz: %1</translation>
    </message>
    <message>
        <source>Space freed: %1</source>
        <translation>Freigegebener Speicherplatz: %1</translation>
    </message>
    <message>
        <source>Items: %1</source>
        <translation>Objekte: %1</translation>
    </message>
    <message>
        <source>Categories (* = cleaned unless chosen otherwise):</source>
        <translation>Kategorien (* = werden bereinigt, sofern nicht anders gewählt):</translation>
    </message>
    <message numerus="yes">
        <source>Skipped: %n entries (--json lists them with the reason)</source>
        <translation>
            <numerusform>Übersprungen: %n Eintrag (--json listet ihn mit dem Grund auf)</numerusform>
            <numerusform>Übersprungen: %n Einträge (--json listet sie mit dem Grund auf)</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopped before the end; the figures cover what was done.</source>
        <translation>Vor dem Ende angehalten; die Zahlen umfassen, was erledigt wurde.</translation>
    </message>
    <message>
        <source>Nothing was deleted.</source>
        <translation>Nichts wurde gelöscht.</translation>
    </message>
    <message>
        <source>--timeout needs a number of seconds, up to %1</source>
        <translation>--timeout braucht eine Anzahl Sekunden, höchstens %1</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot;</source>
        <translation>unbekanntes Argument „%1“</translation>
    </message>
    <message>
        <source>--plan, --only and --skip belong to clean</source>
        <translation>--plan, --only und --skip gehören zu clean</translation>
    </message>
    <message>
        <source>quenvale-cli: clean deletes files; pass --yes to confirm when standard input is not a terminal</source>
        <translation>quenvale-cli: clean löscht Dateien; bestätigen Sie mit --yes, wenn die Standardeingabe kein Terminal ist</translation>
    </message>
    <message>
        <source>quenvale-cli: the time limit of %1 seconds passed; the run was stopped</source>
        <translation>quenvale-cli: das Zeitlimit von %1 Sekunden ist abgelaufen; der Lauf wurde angehalten</translation>
    </message>
    <message>
        <source>This removes %1 in %2 from:</source>
        <extracomment>%1 is a size, %2 a number of items; the categories follow on the next lines</extracomment>
        <translation>Dies entfernt %1 in %2 aus:</translation>
    </message>
    <message>
        <source>(nothing)</source>
        <translation>(nichts)</translation>
    </message>
</context>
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
    <name>CleanResultPresentation</name>
    <message>
        <source>the Trash</source>
        <translation>dem Papierkorb</translation>
    </message>
    <message>
        <source>and %1 in %2, not chosen</source>
        <translation>und %1 in %2, nicht ausgewählt</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 mehr</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more items</source>
        <translation>
            <numerusform>... und %n weiteres Objekt</numerusform>
            <numerusform>... und %n weitere Objekte</numerusform>
        </translation>
    </message>
    <message>
        <source>... and more items</source>
        <translation>... und weitere Objekte</translation>
    </message>
    <message>
        <source>Cleanup completed successfully.</source>
        <translation>Bereinigung erfolgreich abgeschlossen.</translation>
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
    <name>CleanViewModel</name>
    <message>
        <source>Freed %1 of the %2 chosen.</source>
        <translation>%1 der ausgewählten %2 freigegeben.</translation>
    </message>
    <message>
        <source>The clean was stopped before the end.</source>
        <translation>Die Bereinigung wurde vor dem Ende angehalten.</translation>
    </message>
    <message>
        <source>%1 not removed; the list below says why.</source>
        <translation>%1 nicht entfernt; die Liste unten nennt die Gründe.</translation>
    </message>
    <message>
        <source>%1 had gone since the preview.</source>
        <translation>%1 seit der Vorschau nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>Some items had shrunk since the preview.</source>
        <translation>Einige Objekte sind seit der Vorschau kleiner geworden.</translation>
    </message>
    <message>
        <source>Permanently delete %1 in %2?</source>
        <translation>%1 in %2 endgültig löschen?</translation>
    </message>
    <message>
        <source>Always kept: %1.</source>
        <translation>Immer behalten: %1.</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Wird angehalten...</translation>
    </message>
    <message>
        <source>Initializing scan...</source>
        <translation>Suche wird vorbereitet...</translation>
    </message>
    <message>
        <source>Initializing cleanup...</source>
        <translation>Bereinigung wird vorbereitet...</translation>
    </message>
</context>
<context>
    <name>CleaningStatus</name>
    <message>
        <source>Scanning %1...</source>
        <extracomment>Status while a preview looks at a folder or item; %1 is its name</extracomment>
        <translation>%1 wird durchsucht...</translation>
    </message>
    <message>
        <source>Cleaning %1...</source>
        <extracomment>Status while a clean removes a folder or item; %1 is its name</extracomment>
        <translation>%1 wird bereinigt...</translation>
    </message>
    <message>
        <source>Finalizing cleanup...</source>
        <translation>Bereinigung wird abgeschlossen...</translation>
    </message>
    <message>
        <source>Processing results...</source>
        <translation>Ergebnisse werden verarbeitet...</translation>
    </message>
</context>
<context>
    <name>CommandRunner</name>
    <message>
        <source>The cleaner&apos;s standard error passed %1 MB; the run was stopped.</source>
        <translation>Die Standardfehlerausgabe der Bereinigung hat %1 MB überschritten; der Lauf wurde angehalten.</translation>
    </message>
    <message>
        <source>The cleaner&apos;s standard output passed %1 MB; the run was stopped.</source>
        <translation>Die Standardausgabe der Bereinigung hat %1 MB überschritten; der Lauf wurde angehalten.</translation>
    </message>
    <message>
        <source>unknown signal</source>
        <translation>unbekanntes Signal</translation>
    </message>
    <message>
        <source>The cleaner was stopped by signal %1 (%2).</source>
        <translation>Die Bereinigung wurde durch Signal %1 (%2) beendet.</translation>
    </message>
</context>
<context>
    <name>ContentView</name>
    <message>
        <source>Initializing...</source>
        <translation>Wird gestartet …</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen …</translation>
    </message>
</context>
<context>
    <name>ContentViewModel</name>
    <message>
        <source>Clean</source>
        <extracomment>Tab title: the tool that removes caches, logs and the Trash</extracomment>
        <translation>Bereinigen</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <extracomment>Tab title: the tool that removes apps</extracomment>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Space</source>
        <extracomment>Tab title: the tool that maps where the disk space goes</extracomment>
        <translation>Speicherplatz</translation>
    </message>
    <message>
        <source>Account</source>
        <extracomment>Tab title: the signed-in account</extracomment>
        <translation>Konto</translation>
    </message>
    <message>
        <source>v%1</source>
        <extracomment>The version in the window&apos;s corner, as in &quot;v1.0.0&quot;</extracomment>
        <translation>v%1</translation>
    </message>
</context>
<context>
    <name>DialogLayer</name>
    <message>
        <source>About Quenvale</source>
        <translation>Über Quenvale</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Frees disk space: caches, old logs, the Trash and unused applications.</source>
        <translation>Schafft Speicherplatz: Caches, alte Protokolle, der Papierkorb und ungenutzte Anwendungen.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
    <name>HeaderBar</name>
    <message>
        <source>Menu</source>
        <extracomment>Accessible name of the button that opens the application&apos;s menu</extracomment>
        <translation>Menü</translation>
    </message>
    <message>
        <source>About Quenvale</source>
        <translation>Über Quenvale</translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>Nach Updates suchen …</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>KeychainSessionStore</name>
    <message>
        <source>The keychain refused access to the sign-in session: %1</source>
        <translation>Der Schlüsselbund hat den Zugriff auf die Anmeldesitzung verweigert: %1</translation>
    </message>
</context>
<context>
    <name>LegalNoticeView</name>
    <message>
        <source>By continuing, you agreeing with %1 and %2</source>
        <extracomment>%1 is the link &quot;privacy policy&quot;, %2 the link &quot;terms of use&quot;; keep %1 before %2</extracomment>
        <translation>Wenn Sie fortfahren, stimmen Sie der %1 und den %2 zu.</translation>
    </message>
    <message>
        <source>privacy policy</source>
        <extracomment>Link in the sentence &quot;By continuing, you agreeing with privacy policy and terms of use&quot;</extracomment>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>terms of use</source>
        <extracomment>Link in the sentence &quot;By continuing, you agreeing with privacy policy and terms of use&quot;</extracomment>
        <translation>Nutzungsbedingungen</translation>
    </message>
</context>
<context>
    <name>MessageBoxUpdatePresenter</name>
    <message>
        <source>You&apos;re up to date!</source>
        <extracomment>%1 is the application&apos;s name, %2 its version</extracomment>
        <translation>Sie sind auf dem neuesten Stand!</translation>
    </message>
    <message>
        <source>%1 %2 is currently the newest version available.</source>
        <translation>%1 %2 ist derzeit die neueste verfügbare Version.</translation>
    </message>
    <message>
        <source>Update Error!</source>
        <translation>Update-Fehler!</translation>
    </message>
    <message>
        <source>A new version of %1 is available!</source>
        <translation>Eine neue Version von %1 ist verfügbar!</translation>
    </message>
    <message>
        <source>%1 %2 is now available—you have %3. This is an important update; would you like to download it now?</source>
        <extracomment>%1 is the application&apos;s name, %2 the new version, %3 the version the user has</extracomment>
        <translation>%1 %2 ist jetzt verfügbar – Sie haben %3. Dies ist ein wichtiges Update; möchten Sie es jetzt laden?</translation>
    </message>
    <message>
        <source>%1 %2 is now available—you have %3. Would you like to download it now?</source>
        <extracomment>%1 is the application&apos;s name, %2 the new version, %3 the version the user has</extracomment>
        <translation>%1 %2 ist jetzt verfügbar – Sie haben %3. Möchten Sie es jetzt laden?</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
</context>
<context>
    <name>MoleError</name>
    <message>
        <source>Command failed: %1</source>
        <translation>Befehl fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Mole CLI is not installed. Please install it first.</source>
        <translation>Mole CLI ist nicht installiert. Bitte installieren Sie es zuerst.</translation>
    </message>
    <message>
        <source>Permission denied. Please run with appropriate permissions.</source>
        <translation>Zugriff verweigert. Bitte mit den nötigen Rechten ausführen.</translation>
    </message>
</context>
<context>
    <name>MoleService</name>
    <message>
        <source>clean.sh not found in app bundle. Please reinstall the app.</source>
        <translation>clean.sh wurde im App-Paket nicht gefunden. Bitte installieren Sie die App neu.</translation>
    </message>
    <message>
        <source>Could not prepare a working folder for the cleaner.</source>
        <translation>Für die Bereinigung konnte kein Arbeitsordner vorbereitet werden.</translation>
    </message>
    <message>
        <source>The cleaner&apos;s report %1 is not a regular file; what the run did cannot be read from it.</source>
        <translation>Der Bericht %1 der Bereinigung ist keine normale Datei; was der Lauf getan hat, lässt sich daraus nicht lesen.</translation>
    </message>
    <message>
        <source>Invalid app name: %1</source>
        <translation>Ungültiger App-Name: %1</translation>
    </message>
    <message>
        <source>App not found at %1</source>
        <translation>App nicht gefunden unter %1</translation>
    </message>
</context>
<context>
    <name>OnboardingProgressBar</name>
    <message>
        <source>Page %1 of %2</source>
        <extracomment>Accessible name of the onboarding&apos;s progress: the page shown and the number of pages</extracomment>
        <translation>Seite %1 von %2</translation>
    </message>
</context>
<context>
    <name>OnboardingView</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
</context>
<context>
    <name>PackageConfirmation</name>
    <message>
        <source>Removing %1 also removes: %2</source>
        <extracomment>%1 is the app&apos;s name, %2 the packages removed with it</extracomment>
        <translation>Mit %1 wird auch entfernt: %2</translation>
    </message>
</context>
<context>
    <name>PackageKitClient</name>
    <message>
        <source>the system bus cannot be reached</source>
        <translation>der Systembus ist nicht erreichbar</translation>
    </message>
    <message>
        <source>PackageKit is not installed or not running</source>
        <translation>PackageKit ist nicht installiert oder läuft nicht</translation>
    </message>
    <message>
        <source>PackageKit did not answer in time</source>
        <translation>PackageKit hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>PackageKit quit before it finished</source>
        <translation>PackageKit wurde beendet, bevor es fertig war</translation>
    </message>
    <message>
        <source>PackageKit cancelled the transaction</source>
        <translation>PackageKit hat den Vorgang abgebrochen</translation>
    </message>
    <message>
        <source>The removal was not authorised</source>
        <translation>Das Entfernen wurde nicht autorisiert</translation>
    </message>
    <message>
        <source>Removing it would remove parts of the system</source>
        <translation>Das Entfernen würde Teile des Systems entfernen</translation>
    </message>
    <message>
        <source>Another program is using the package manager; try again when it has finished</source>
        <translation>Ein anderes Programm verwendet die Paketverwaltung; versuchen Sie es erneut, wenn es fertig ist</translation>
    </message>
    <message>
        <source>The package is in use; close the app and try again</source>
        <translation>Das Paket wird verwendet; schließen Sie die App und versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>The package is not installed</source>
        <translation>Das Paket ist nicht installiert</translation>
    </message>
    <message>
        <source>PackageKit reported error %1</source>
        <extracomment>%1 is PackageKit&apos;s number for the error</extracomment>
        <translation>PackageKit meldete Fehler %1</translation>
    </message>
    <message>
        <source>PackageKit reported: %1</source>
        <extracomment>%1 is PackageKit&apos;s own description of the error</extracomment>
        <translation>PackageKit meldete: %1</translation>
    </message>
</context>
<context>
    <name>PackageKitTransaction</name>
    <message>
        <source>PackageKit did not answer in time</source>
        <translation>PackageKit hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>the system bus cannot be reached</source>
        <translation>der Systembus ist nicht erreichbar</translation>
    </message>
    <message>
        <source>PackageKit quit before the transaction finished</source>
        <translation>PackageKit wurde vor dem Ende des Vorgangs beendet</translation>
    </message>
    <message>
        <source>PackageKit gave no transaction</source>
        <translation>PackageKit hat keinen Vorgang angelegt</translation>
    </message>
    <message>
        <source>the transaction was cancelled</source>
        <translation>der Vorgang wurde abgebrochen</translation>
    </message>
    <message>
        <source>PackageKit gave up without saying why</source>
        <translation>PackageKit hat ohne Angabe von Gründen aufgegeben</translation>
    </message>
    <message>
        <source>PackageKit dropped the transaction before it finished</source>
        <translation>PackageKit hat den Vorgang vor seinem Ende verworfen</translation>
    </message>
</context>
<context>
    <name>PackageRemover</name>
    <message>
        <source>Invalid package: %1</source>
        <translation>Ungültiges Paket: %1</translation>
    </message>
    <message>
        <source>Removing it now would also remove %1, which was not confirmed; nothing was removed</source>
        <translation>Das Entfernen würde jetzt auch %1 entfernen, was nicht bestätigt wurde; nichts wurde entfernt</translation>
    </message>
    <message>
        <source>PackageKit finished, but %1 is still installed</source>
        <translation>PackageKit ist fertig, aber %1 ist noch installiert</translation>
    </message>
    <message>
        <source>Waiting for authorisation</source>
        <translation>Warten auf Autorisierung</translation>
    </message>
    <message>
        <source>Waiting for the package manager</source>
        <translation>Warten auf die Paketverwaltung</translation>
    </message>
    <message>
        <source>Resolving dependencies</source>
        <translation>Abhängigkeiten werden aufgelöst</translation>
    </message>
    <message>
        <source>Removing packages</source>
        <translation>Pakete werden entfernt</translation>
    </message>
    <message>
        <source>Finishing</source>
        <translation>Abschluss</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Preparing</source>
        <translation>Vorbereitung</translation>
    </message>
</context>
<context>
    <name>PackageSource</name>
    <message>
        <source>Packaged apps cannot be listed on this system: %1.</source>
        <extracomment>The one line shown when PackageKit cannot be asked; %1 says why</extracomment>
        <translation>Apps aus Paketen können auf diesem System nicht aufgelistet werden: %1.</translation>
    </message>
    <message>
        <source>Debian package</source>
        <translation>Debian-Paket</translation>
    </message>
    <message>
        <source>RPM package</source>
        <translation>RPM-Paket</translation>
    </message>
    <message>
        <source>Arch package</source>
        <translation>Arch-Paket</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>Paket</translation>
    </message>
    <message>
        <source>Debian packages</source>
        <translation>Debian-Pakete</translation>
    </message>
    <message>
        <source>RPM packages</source>
        <translation>RPM-Pakete</translation>
    </message>
    <message>
        <source>Arch packages</source>
        <translation>Arch-Pakete</translation>
    </message>
    <message>
        <source>system packages</source>
        <translation>Systempakete</translation>
    </message>
    <message>
        <source>Part of the system</source>
        <translation>Teil des Systems</translation>
    </message>
    <message>
        <source>Removing it would remove parts of the system</source>
        <translation>Das Entfernen würde Teile des Systems entfernen</translation>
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
    <name>PlanJson</name>
    <message>
        <source>The plan is not a Quenvale preview: %1</source>
        <extracomment>%1 says what is wrong with the file</extracomment>
        <translation>Der Plan ist keine Quenvale-Vorschau: %1</translation>
    </message>
    <message>
        <source>the path &quot;%1&quot; holds a NUL byte</source>
        <translation>der Pfad „%1“ enthält ein NUL-Byte</translation>
    </message>
    <message>
        <source>the path &quot;%1&quot; is not absolute</source>
        <translation>der Pfad „%1“ ist nicht absolut</translation>
    </message>
    <message>
        <source>the path &quot;%1&quot; goes through &quot;.&quot; or &quot;..&quot;</source>
        <translation>der Pfad „%1“ führt über „.“ oder „..“</translation>
    </message>
    <message>
        <source>no &quot;schema&quot;: 1</source>
        <translation>kein &quot;schema&quot;: 1</translation>
    </message>
    <message>
        <source>the category &quot;%1&quot; holds a NUL byte</source>
        <translation>die Kategorie „%1“ enthält ein NUL-Byte</translation>
    </message>
    <message>
        <source>a category without an id</source>
        <translation>eine Kategorie ohne ID</translation>
    </message>
    <message>
        <source>more folders than a plan can hold</source>
        <translation>mehr Ordner, als ein Plan fassen kann</translation>
    </message>
    <message>
        <source>%1 lies in none of the folders of &quot;%2&quot;</source>
        <translation>%1 liegt in keinem der Ordner von „%2“</translation>
    </message>
    <message>
        <source>%1 has no &quot;type&quot;</source>
        <translation>%1 hat keinen &quot;type&quot;</translation>
    </message>
    <message>
        <source>the path &quot;%1&quot; has &quot;//&quot; in it or ends in &quot;/&quot;</source>
        <translation>der Pfad „%1“ enthält „//“ oder endet auf „/“</translation>
    </message>
    <message>
        <source>the path &quot;%1&quot; names an item longer than %2 bytes</source>
        <translation>der Pfad „%1“ nennt ein Objekt, das länger als %2 Byte ist</translation>
    </message>
    <message>
        <source>more items than a plan can hold</source>
        <translation>mehr Objekte, als ein Plan fassen kann</translation>
    </message>
    <message>
        <source>Cannot read the plan %1: %2</source>
        <translation>Der Plan %1 kann nicht gelesen werden: %2</translation>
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
    <name>PreviewCleanPage</name>
    <message>
        <source>Let&apos;s See What We Can Clean</source>
        <translation>Mal sehen, was sich bereinigen lässt</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation>Loslegen</translation>
    </message>
    <message>
        <source>You Can Reclaim</source>
        <extracomment>Above the size a clean would free</extracomment>
        <translation>Sie können freigeben</translation>
    </message>
    <message numerus="yes">
        <source>%n items can be cleaned</source>
        <translation>
            <numerusform>%Ln Objekt kann bereinigt werden</numerusform>
            <numerusform>%Ln Objekte können bereinigt werden</numerusform>
        </translation>
    </message>
    <message>
        <source>What We Found</source>
        <translation>Das haben wir gefunden</translation>
    </message>
    <message>
        <source>Every day you wait, more space is wasted</source>
        <translation>Mit jedem Tag geht mehr Speicherplatz verloren</translation>
    </message>
    <message>
        <source>Safe</source>
        <translation>Sicher</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Effective</source>
        <translation>Wirksam</translation>
    </message>
</context>
<context>
    <name>ProblemPage1</name>
    <message>
        <source>Measuring…</source>
        <translation>Wird gemessen …</translation>
    </message>
    <message>
        <source>In Hidden Junk</source>
        <extracomment>Second line of the title whose first line is &quot;Your Computer is Drowning&quot;</extracomment>
        <translation>in verstecktem Datenmüll</translation>
    </message>
    <message>
        <source>Hidden Junk</source>
        <extracomment>Caption under the measured size of the hidden junk</extracomment>
        <translation>Versteckter Datenmüll</translation>
    </message>
    <message>
        <source>Files Wasted</source>
        <extracomment>Caption under the number of files the hidden junk takes</extracomment>
        <translation>Verschwendete Dateien</translation>
    </message>
</context>
<context>
    <name>ProblemPage2</name>
    <message>
        <source>You Can&apos;t See It</source>
        <extracomment>First line of a two-line title</extracomment>
        <translation>Unsichtbar,</translation>
    </message>
    <message>
        <source>But It&apos;s Everywhere</source>
        <extracomment>Second line of the title whose first line is &quot;You Can&apos;t See It&quot;</extracomment>
        <translation>aber überall</translation>
    </message>
    <message>
        <source>Spotify/Music Cache</source>
        <translation>Spotify-/Musik-Cache</translation>
    </message>
    <message>
        <source>Telegram/Slack Cache</source>
        <translation>Telegram-/Slack-Cache</translation>
    </message>
    <message>
        <source>Incomplete Downloads</source>
        <translation>Unvollständige Downloads</translation>
    </message>
    <message>
        <source>Old Logs &amp; Temp Files</source>
        <translation>Alte Protokolle &amp; temporäre Dateien</translation>
    </message>
    <message>
        <source>Up to %1 GB</source>
        <extracomment>How much space a kind of junk can take; %1 is a number of gigabytes</extracomment>
        <translation>Bis zu %1 GB</translation>
    </message>
    <message>
        <source>That&apos;s up to %1+ GB wasted</source>
        <extracomment>%1 is a number of gigabytes</extracomment>
        <translation>Das sind bis zu %1+ GB Verschwendung</translation>
    </message>
    <message>
        <source>Enough space for thousands of photos or dozens of movies you&apos;ll never have room for</source>
        <translation>Genug Platz für Tausende Fotos oder Dutzende Filme, für die Sie sonst nie Platz haben</translation>
    </message>
</context>
<context>
    <name>ProblemPage3</name>
    <message>
        <source>This Is Killing</source>
        <extracomment>First line of a title whose second line is &quot;Your Computer&apos;s Performance&quot;</extracomment>
        <translation>Darunter leidet</translation>
    </message>
    <message>
        <source>Every second counts. Here&apos;s what you&apos;re losing:</source>
        <translation>Jede Sekunde zählt. Das verlieren Sie:</translation>
    </message>
    <message>
        <source>Wasting Hours Every Week</source>
        <translation>Jede Woche Stunden verschwendet</translation>
    </message>
    <message>
        <source>Waiting for apps to open and files to load</source>
        <translation>Warten, bis Apps starten und Dateien geladen sind</translation>
    </message>
    <message>
        <source>Constant &apos;Disk Full&apos; Warnings</source>
        <translation>Ständig Warnungen „Festplatte voll“</translation>
    </message>
    <message>
        <source>Can&apos;t download files or update apps</source>
        <translation>Keine Downloads und keine App-Updates mehr möglich</translation>
    </message>
    <message>
        <source>Apps Crash and Freeze</source>
        <translation>Apps stürzen ab und hängen</translation>
    </message>
    <message>
        <source>Losing unsaved work and progress</source>
        <translation>Ungesicherte Arbeit geht verloren</translation>
    </message>
    <message>
        <source>Everything Feels Sluggish</source>
        <translation>Alles fühlt sich träge an</translation>
    </message>
    <message>
        <source>The longer you wait, the worse it gets</source>
        <translation>Je länger Sie warten, desto schlimmer wird es</translation>
    </message>
    <message>
        <source>Let&apos;s find out how much space you can reclaim right now</source>
        <translation>Finden wir heraus, wie viel Speicherplatz Sie jetzt freigeben können</translation>
    </message>
</context>
<context>
    <name>ServiceAddress</name>
    <message>
        <source>Only https addresses are accepted: %1</source>
        <translation>Nur https-Adressen werden akzeptiert: %1</translation>
    </message>
    <message>
        <source>The address is not valid: %1</source>
        <translation>Die Adresse ist ungültig: %1</translation>
    </message>
    <message>
        <source>Plain http is accepted only for this computer: %1</source>
        <translation>Unverschlüsseltes http wird nur für diesen Computer akzeptiert: %1</translation>
    </message>
</context>
<context>
    <name>SolutionsPage</name>
    <message>
        <source>Here&apos;s How We</source>
        <extracomment>First line of the two-line title &quot;Here&apos;s How We / Fix These Problems&quot;</extracomment>
        <translation>So lösen wir</translation>
    </message>
    <message>
        <source>Fix These Problems</source>
        <extracomment>Second line of the two-line title &quot;Here&apos;s How We / Fix These Problems&quot;</extracomment>
        <translation>diese Probleme</translation>
    </message>
    <message>
        <source>Clean</source>
        <extracomment>Name of the Clean tool</extracomment>
        <translation>Bereinigen</translation>
    </message>
    <message>
        <source>Invisible junk filling your disk</source>
        <translation>Unsichtbarer Datenmüll füllt Ihr Laufwerk</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <extracomment>Name of the Uninstall tool</extracomment>
        <translation>Deinstallieren</translation>
    </message>
    <message>
        <source>Apps leave traces everywhere</source>
        <translation>Apps hinterlassen überall Spuren</translation>
    </message>
    <message>
        <source>Deleting an app doesn&apos;t remove it completely. Leftover files, preferences, and data stay hidden across your system, wasting space forever.</source>
        <translation>Wer eine App löscht, entfernt sie nicht vollständig. Übrige Dateien, Einstellungen und Daten bleiben versteckt im ganzen System und belegen für immer Speicherplatz.</translation>
    </message>
</context>
<context>
    <name>SpaceCommand</name>
    <message>
        <source>Usage: quenvale-cli space [PATH] [--json] [--top N]</source>
        <translation>Aufruf: quenvale-cli space [PFAD] [--json] [--top N]</translation>
    </message>
    <message>
        <source>--top needs a number</source>
        <translation>--top braucht eine Zahl</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot;</source>
        <translation>unbekanntes Argument „%1“</translation>
    </message>
    <message>
        <source>only one folder at a time (&quot;%1&quot;)</source>
        <translation>nur ein Ordner auf einmal („%1“)</translation>
    </message>
    <message>
        <source>--top needs a number of 0 or more, not &quot;%1&quot;</source>
        <translation>--top braucht eine Zahl ab 0, nicht „%1“</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s)</source>
        <translation>
            <numerusform>%n Ordner</numerusform>
            <numerusform>%n Ordner</numerusform>
        </translation>
    </message>
    <message>
        <source>Total: %1 in %2 and %3</source>
        <extracomment>%1 is a size, %2 a number of files, %3 a number of folders</extracomment>
        <translation>Insgesamt: %1 in %2 und %3</translation>
    </message>
    <message>
        <source>Could not be read (only the folder itself is counted):</source>
        <translation>Nicht lesbar (nur der Ordner selbst wird gezählt):</translation>
    </message>
    <message>
        <source>Other file systems, not entered:</source>
        <translation>Andere Dateisysteme, nicht betreten:</translation>
    </message>
    <message>
        <source>Largest files:</source>
        <translation>Größte Dateien:</translation>
    </message>
    <message>
        <source>Largest items in %1:</source>
        <translation>Größte Objekte in %1:</translation>
    </message>
    <message>
        <source>Scanning… %1, %2</source>
        <extracomment>The running count while the scan goes on, as in &quot;Scanning… 12,345 files, 3.4 GB&quot;</extracomment>
        <translation>Durchsuchen… %1, %2</translation>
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
    <name>SpaceScanner</name>
    <message>
        <source>The scan was stopped.</source>
        <translation>Die Suche wurde angehalten.</translation>
    </message>
    <message>
        <source>“%1” couldn&apos;t be scanned: %2</source>
        <translation>„%1“ konnte nicht durchsucht werden: %2</translation>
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
    <name>SpaceTree</name>
    <message numerus="yes">
        <source>%n other file(s)</source>
        <extracomment>The loose files of a folder, too small to be named one by one</extracomment>
        <translation>
            <numerusform>%n weitere Datei</numerusform>
            <numerusform>%n weitere Dateien</numerusform>
        </translation>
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
        <source>Choose Folder…</source>
        <translation>Ordner wählen…</translation>
    </message>
    <message>
        <source>Open Clean</source>
        <translation>Bereinigen öffnen</translation>
    </message>
    <message>
        <source>Folder to scan</source>
        <translation>Zu scannender Ordner</translation>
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
    <name>SpaceViewModel</name>
    <message>
        <source>Choose a Folder to Scan</source>
        <translation>Ordner zum Durchsuchen wählen</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Moved “%1” to the Trash: %2 freed</source>
        <translation>„%1“ in den Papierkorb gelegt: %2 freigegeben</translation>
    </message>
    <message>
        <source>Moved “%1” to the Trash</source>
        <translation>„%1“ in den Papierkorb gelegt</translation>
    </message>
    <message>
        <source>Emptying the Trash frees its %1</source>
        <translation>Das Leeren des Papierkorbs gibt seine %1 frei</translation>
    </message>
    <message>
        <source>The scan found nothing in %1</source>
        <translation>Die Suche hat in %1 nichts gefunden</translation>
    </message>
    <message>
        <source>Stopped after %1</source>
        <extracomment>The scan&apos;s counts when it was stopped; %1 is &quot;12,345 files · 1,234 folders · 3.4 GB&quot;</extracomment>
        <translation>Angehalten nach %1</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s)</source>
        <extracomment>A number of folders on disk, as in &quot;1,234 folders&quot;</extracomment>
        <translation>
            <numerusform>%n Ordner</numerusform>
            <numerusform>%n Ordner</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) could not be read</source>
        <translation>
            <numerusform>%n Ordner konnte nicht gelesen werden</numerusform>
            <numerusform>%n Ordner konnten nicht gelesen werden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n smaller item(s)</source>
        <extracomment>The map&apos;s one tile for the entries too small to draw each</extracomment>
        <translation>
            <numerusform>%n kleineres Objekt</numerusform>
            <numerusform>%n kleinere Objekte</numerusform>
        </translation>
    </message>
    <message>
        <source>Move “%1” to the Trash?</source>
        <translation>„%1“ in den Papierkorb legen?</translation>
    </message>
    <message>
        <source>%1 will be moved from %2</source>
        <extracomment>%1 is a size such as &quot;1.2 GB&quot;, %2 the folder the entry is in</extracomment>
        <translation>%1 wird aus %2 bewegt</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>Continue? [y/N]</source>
        <extracomment>Asked after a question; [y/N] shows the two answers below, &quot;y&quot; agreeing</extracomment>
        <translation>Fortfahren? [j/N]</translation>
    </message>
    <message>
        <source>y</source>
        <extracomment>The short answer that agrees to &quot;Continue? [y/N]&quot;, in lower case</extracomment>
        <translation>j</translation>
    </message>
    <message>
        <source>yes</source>
        <extracomment>The long answer that agrees to &quot;Continue? [y/N]&quot;, in lower case</extracomment>
        <translation>ja</translation>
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
    <message>
        <source>Checking which packages go along…</source>
        <translation>Es wird geprüft, welche Pakete mit entfernt werden …</translation>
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
    <message>
        <source>Lists %1</source>
        <extracomment>Under the Uninstall tab&apos;s title; %1 lists kinds: &quot;AppImages, Flatpaks and snaps&quot;</extracomment>
        <translation>Listet %1 auf</translation>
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
    <message>
        <source>Looked for %1</source>
        <extracomment>Under &quot;No applications found&quot;; %1 lists kinds: &quot;AppImages, Flatpaks and snaps&quot;</extracomment>
        <translation>Gesucht wurde nach %1</translation>
    </message>
</context>
<context>
    <name>UninstallViewModel</name>
    <message numerus="yes">
        <source>%n app(s) moved to the Trash</source>
        <translation>
            <numerusform>%n App in den Papierkorb gelegt</numerusform>
            <numerusform>%n Apps in den Papierkorb gelegt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n app(s) uninstalled successfully</source>
        <extracomment>Flatpaks and snaps, which their own tools remove for good</extracomment>
        <translation>
            <numerusform>%n App erfolgreich deinstalliert</numerusform>
            <numerusform>%n Apps erfolgreich deinstalliert</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <extracomment>%1 is a list of app names; %n the number of apps not named</extracomment>
        <translation>
            <numerusform>%1 und %n weitere</numerusform>
            <numerusform>%1 und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed to uninstall: %1</source>
        <translation>Deinstallation fehlgeschlagen: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n apps (%1)</source>
        <extracomment>Several apps at once; %1 lists their names</extracomment>
        <translation>
            <numerusform>%n App (%1)</numerusform>
            <numerusform>%n Apps (%1)</numerusform>
        </translation>
    </message>
    <message>
        <source>Are you sure you want to completely uninstall %1?</source>
        <extracomment>%1 is an app&apos;s name or &quot;3 apps (Krita, Firefox and Zoom)&quot;</extracomment>
        <translation>Möchten Sie %1 wirklich vollständig deinstallieren?</translation>
    </message>
    <message>
        <source>Flatpak and Snap apps are removed by their own tools; the rest and the associated files checked below will be moved to the Trash.</source>
        <translation>Flatpak- und Snap-Apps werden von ihren eigenen Werkzeugen entfernt; der Rest und die unten markierten zugehörigen Dateien kommen in den Papierkorb.</translation>
    </message>
    <message>
        <source>The app and the associated files checked below will be moved to the Trash.</source>
        <translation>Die App und die unten markierten zugehörigen Dateien kommen in den Papierkorb.</translation>
    </message>
    <message>
        <source>The apps and the associated files checked below will be moved to the Trash.</source>
        <translation>Die Apps und die unten markierten zugehörigen Dateien kommen in den Papierkorb.</translation>
    </message>
    <message>
        <source>%1 in all</source>
        <extracomment>The size of everything the uninstall removes, as in &quot;1.4 GB in all&quot;</extracomment>
        <translation>%1 insgesamt</translation>
    </message>
    <message>
        <source>Looked in %1.</source>
        <extracomment>%1 names where the app list was looked for, as in &quot;~/Applications, Flatpak and Snap&quot;</extracomment>
        <translation>Gesucht in %1.</translation>
    </message>
    <message>
        <source>Left in place: %1</source>
        <translation>An Ort und Stelle belassen: %1</translation>
    </message>
    <message>
        <source>Packages are removed through PackageKit, which may ask for an administrator&apos;s password; the associated files checked below will be moved to the Trash.</source>
        <translation>Pakete werden über PackageKit entfernt, das nach dem Passwort eines Administrators fragen kann; die unten markierten zugehörigen Dateien kommen in den Papierkorb.</translation>
    </message>
    <message>
        <source>app bundles</source>
        <extracomment>One of the kinds of app the Uninstall tool lists (macOS .app bundles)</extracomment>
        <translation>App-Bundles</translation>
    </message>
    <message>
        <source>AppImages</source>
        <translation>AppImages</translation>
    </message>
    <message>
        <source>Flatpaks</source>
        <translation>Flatpaks</translation>
    </message>
    <message>
        <source>snaps</source>
        <translation>Snaps</translation>
    </message>
    <message>
        <source>Packages are removed through PackageKit, which may ask for an administrator&apos;s password.</source>
        <translation>Pakete werden über PackageKit entfernt, das nach einem Administratorpasswort fragen kann.</translation>
    </message>
</context>
<context>
    <name>Uninstaller</name>
    <message>
        <source>Authentication was canceled</source>
        <translation>Die Authentifizierung wurde abgebrochen</translation>
    </message>
    <message>
        <source>Incorrect password. Please try again.</source>
        <translation>Falsches Passwort. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Failed to delete app: %1</source>
        <translation>App konnte nicht gelöscht werden: %1</translation>
    </message>
    <message>
        <source>Failed to uninstall %1: the %2 tool was not found</source>
        <extracomment>%1 is the app&apos;s name, %2 the tool that removes it (flatpak or snap)</extracomment>
        <translation>%1 konnte nicht deinstalliert werden: das Werkzeug %2 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Failed to uninstall app: %1</source>
        <translation>App konnte nicht deinstalliert werden: %1</translation>
    </message>
    <message>
        <source>%1 ended with status %2</source>
        <translation>%1 endete mit Status %2</translation>
    </message>
    <message>
        <source>Failed to uninstall app: it is still installed</source>
        <translation>App konnte nicht deinstalliert werden: sie ist noch installiert</translation>
    </message>
    <message>
        <source>App not found at %1</source>
        <translation>App nicht gefunden unter %1</translation>
    </message>
    <message>
        <source>Failed to delete app: “%1” was moved or replaced since the list was made and was left as it is</source>
        <translation>App konnte nicht gelöscht werden: „%1“ wurde seit dem Erstellen der Liste bewegt oder ersetzt und blieb unverändert</translation>
    </message>
    <message>
        <source>Invalid app path: %1</source>
        <translation>Ungültiger App-Pfad: %1</translation>
    </message>
    <message>
        <source>“%1” changed since the list was made and was left as it is</source>
        <translation>„%1“ hat sich seit dem Erstellen der Liste geändert und blieb unverändert</translation>
    </message>
    <message>
        <source>Failed to delete app: “%1” was moved or replaced during the removal and was left as it is</source>
        <translation>App konnte nicht gelöscht werden: „%1“ wurde während des Entfernens bewegt oder ersetzt und blieb unverändert</translation>
    </message>
</context>
<context>
    <name>UnopenedLinkDialog</name>
    <message>
        <source>No mail program opened</source>
        <translation>Kein E-Mail-Programm geöffnet</translation>
    </message>
    <message>
        <source>No browser opened the page</source>
        <translation>Kein Browser hat die Seite geöffnet</translation>
    </message>
    <message>
        <source>Write to this address from any mail program:</source>
        <translation>Schreiben Sie mit einem beliebigen E-Mail-Programm an diese Adresse:</translation>
    </message>
    <message>
        <source>Open this address in a browser:</source>
        <translation>Öffnen Sie diese Adresse in einem Browser:</translation>
    </message>
    <message>
        <source>Copied to the clipboard.</source>
        <translation>In die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Copy</source>
        <extracomment>Button that copies the address to the clipboard</extracomment>
        <translation>Kopieren</translation>
    </message>
</context>
<context>
    <name>UpdateOfferDialog</name>
    <message>
        <source>Release Notes:</source>
        <translation>Versionshinweise:</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Versionshinweise</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>Download</source>
        <extracomment>Button that downloads the offered new version</extracomment>
        <translation>Herunterladen</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>%1 %2 is available, but its download is not secure; get it from the website</source>
        <translation>%1 %2 ist verfügbar, aber der Download ist nicht sicher; laden Sie es von der Website</translation>
    </message>
</context>
<context>
    <name>UsageDataSwitch</name>
    <message>
        <source>Share anonymous usage data</source>
        <translation>Anonyme Nutzungsdaten teilen</translation>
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
