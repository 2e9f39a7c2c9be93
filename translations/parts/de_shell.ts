<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
        <source>Measuring…</source>
        <translation>Wird gemessen …</translation>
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
    <name>UsageDataSwitch</name>
    <message>
        <source>Share anonymous usage data</source>
        <translation>Anonyme Nutzungsdaten teilen</translation>
    </message>
</context>
</TS>
