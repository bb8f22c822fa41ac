<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Autostart</name>
    <message>
        <source>%1: it is not a regular file (a link, a folder or a device)</source>
        <translation>%1: sie ist keine gewöhnliche Datei (ein Verweis, ein Ordner oder ein Gerät)</translation>
    </message>
    <message>
        <source>%1: the folder cannot be made</source>
        <translation>%1: der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Plumtak cannot set itself to start when you log in (%1).</source>
        <translation>Plumtak kann sich nicht für den Start bei der Anmeldung einrichten (%1).</translation>
    </message>
    <message>
        <source>Plumtak cannot stop starting when you log in (%1).</source>
        <translation>Plumtak kann den Start bei der Anmeldung nicht abstellen (%1).</translation>
    </message>
</context>
<context>
    <name>CArrivalScan</name>
    <message>
        <source> made something unknown on :</source>
        <translation> hat etwas Unbekanntes getan mit :</translation>
    </message>
</context>
<context>
    <name>CCaptionButtonAccessible</name>
    <message>
        <source>Shows or hides the list of receipts and read notifications</source>
        <translation>Zeigt oder verbirgt die Liste der Empfangs- und Lesebestätigungen</translation>
    </message>
    <message>
        <source>Opens the general configuration</source>
        <translation>Öffnet die allgemeine Konfiguration</translation>
    </message>
    <message>
        <source>Stops Plumtak, after a question</source>
        <translation>Beendet Plumtak, nach einer Rückfrage</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Entsperren</translation>
    </message>
    <message>
        <source>Enlarge</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Reduce</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>The note is locked: asks for your personal code and shows its text</source>
        <translation>Die Notiz ist gesperrt: fragt nach Ihrem persönlichen Code und zeigt ihren Text</translation>
    </message>
    <message>
        <source>The note is locked: asks for your personal code and enlarges it</source>
        <translation>Die Notiz ist gesperrt: fragt nach Ihrem persönlichen Code und vergrößert sie</translation>
    </message>
    <message>
        <source>Shows the whole note</source>
        <translation>Zeigt die ganze Notiz</translation>
    </message>
    <message>
        <source>Reduces the note to its title</source>
        <translation>Verkleinert die Notiz auf ihren Titel</translation>
    </message>
    <message>
        <source>The alarm is on: opens its settings</source>
        <translation>Der Alarm ist an: öffnet seine Einstellungen</translation>
    </message>
    <message>
        <source>Opens the alarm settings</source>
        <translation>Öffnet die Alarmeinstellungen</translation>
    </message>
    <message>
        <source>Sends the note to other users</source>
        <translation>Sendet die Notiz an andere Benutzer</translation>
    </message>
    <message>
        <source>Takes the stroke off the title</source>
        <translation>Hebt die Durchstreichung des Titels auf</translation>
    </message>
    <message>
        <source>Strikes the title through</source>
        <translation>Streicht den Titel durch</translation>
    </message>
    <message>
        <source>Shows who wrote the note, when, and where its text is kept</source>
        <translation>Zeigt, wer die Notiz wann geschrieben hat und wo ihr Text liegt</translation>
    </message>
    <message>
        <source>Deletes the note, after a question</source>
        <translation>Löscht die Notiz, nach einer Rückfrage</translation>
    </message>
</context>
<context>
    <name>CColorMenu</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Dark red</source>
        <translation>Dunkelrot</translation>
    </message>
    <message>
        <source>Dark green</source>
        <translation>Dunkelgrün</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Dark blue</source>
        <translation>Dunkelblau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Money green</source>
        <translation>Geldgrün</translation>
    </message>
    <message>
        <source>Sky blue</source>
        <translation>Himmelblau</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>Creme</translation>
    </message>
    <message>
        <source>Medium gray</source>
        <translation>Mittelgrau</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
</context>
<context>
    <name>CDesktopNotifier</name>
    <message>
        <source>Show the note</source>
        <translation>Notiz zeigen</translation>
    </message>
</context>
<context>
    <name>CDisplayStart</name>
    <message>
        <source>plumtak: cannot start without a display: neither DISPLAY nor WAYLAND_DISPLAY is set.</source>
        <translation>plumtak: ohne Anzeige kein Start: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.</translation>
    </message>
    <message>
        <source>plumtak: cannot start without a display: DISPLAY is not set.</source>
        <translation>plumtak: ohne Anzeige kein Start: DISPLAY ist nicht gesetzt.</translation>
    </message>
    <message>
        <source>plumtak: cannot connect to the display %1: %2</source>
        <translation>plumtak: keine Verbindung zur Anzeige %1: %2</translation>
    </message>
    <message>
        <source>plumtak: cannot connect to the display %1: no display server answers there, or it refuses this program.</source>
        <translation>plumtak: keine Verbindung zur Anzeige %1: dort antwortet kein Anzeigeserver, oder er weist dieses Programm ab.</translation>
    </message>
</context>
<context>
    <name>CDlgAlarm</name>
    <message>
        <source>Alarm settings</source>
        <translation>Alarmeinstellungen</translation>
    </message>
    <message>
        <source>&amp;Alarm ON</source>
        <translation>&amp;Alarm EIN</translation>
    </message>
    <message>
        <source>at the &amp;end of the session</source>
        <translation>am &amp;Ende der Sitzung</translation>
    </message>
    <message>
        <source>when the session starts</source>
        <translation>beim Start der Sitzung</translation>
    </message>
    <message>
        <source>  Special : also ring...  </source>
        <translation>  Besonders : auch läuten...  </translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Morgen</translation>
    </message>
    <message>
        <source>Day after tomorrow</source>
        <translation>Übermorgen</translation>
    </message>
    <message>
        <source>In a week</source>
        <translation>In einer Woche</translation>
    </message>
    <message>
        <source>In a month</source>
        <translation>In einem Monat</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Jetzt</translation>
    </message>
    <message>
        <source>In 1 hour</source>
        <translation>In 1 Stunde</translation>
    </message>
    <message>
        <source>In 2 hours</source>
        <translation>In 2 Stunden</translation>
    </message>
    <message>
        <source>At 8 o&apos;clock am</source>
        <translation>Um 8 Uhr morgens</translation>
    </message>
    <message>
        <source>At 9 o&apos;clock am</source>
        <translation>Um 9 Uhr morgens</translation>
    </message>
    <message>
        <source>At 10 o&apos;clock am</source>
        <translation>Um 10 Uhr vormittags</translation>
    </message>
    <message>
        <source>At midday</source>
        <translation>Mittags</translation>
    </message>
    <message>
        <source>At 2 o&apos;clock pm</source>
        <translation>Um 14 Uhr</translation>
    </message>
    <message>
        <source>At 4 o&apos;clock pm</source>
        <translation>Um 16 Uhr</translation>
    </message>
    <message>
        <source>  Time definition :  </source>
        <translation>  Zeitpunkt :  </translation>
    </message>
    <message>
        <source>&amp;Date :</source>
        <translation>&amp;Datum :</translation>
    </message>
    <message>
        <source>Set at :</source>
        <translation>Setzen auf :</translation>
    </message>
    <message>
        <source>&amp;Time :</source>
        <translation>&amp;Uhrzeit :</translation>
    </message>
    <message>
        <source>&amp;Repeat alarm</source>
        <translation>Alarm w&amp;iederholen</translation>
    </message>
    <message>
        <source>  Options (general for all notes) :  </source>
        <translation>  Optionen (für alle Notizen) :  </translation>
    </message>
    <message>
        <source>Time in &amp;mn between repeat :</source>
        <translation>&amp;Minuten zwischen Wiederholungen :</translation>
    </message>
    <message>
        <source>&amp;Beep</source>
        <translation>&amp;Signalton</translation>
    </message>
    <message>
        <source>&amp;Wave file :</source>
        <translation>&amp;Wave-Datei :</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Testen</translation>
    </message>
    <message>
        <source>&amp;File :</source>
        <translation>&amp;Pfad :</translation>
    </message>
    <message>
        <source>  Wave settings :  </source>
        <translation>  Wave-Einstellungen :  </translation>
    </message>
    <message>
        <source>  Alarm style :  </source>
        <translation>  Alarmart :  </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>At 6 o&apos;clock pm</source>
        <translation>Um 18 Uhr</translation>
    </message>
</context>
<context>
    <name>CDlgBgChoice</name>
    <message>
        <source>Background choice</source>
        <translation>Hintergrundwahl</translation>
    </message>
    <message>
        <source>&amp;No background</source>
        <translation>&amp;Kein Hintergrund</translation>
    </message>
    <message>
        <source>Co&amp;lor background</source>
        <translation>&amp;Farbiger Hintergrund</translation>
    </message>
    <message>
        <source>S&amp;election...</source>
        <translation>A&amp;uswahl...</translation>
    </message>
    <message>
        <source>Get default background</source>
        <translation>Standardhintergrund holen</translation>
    </message>
    <message>
        <source>Use as &amp;default config</source>
        <translation>Als &amp;Standard verwenden</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>CDlgConfig</name>
    <message>
        <source>Plumtak Configuration</source>
        <translation>Plumtak-Konfiguration</translation>
    </message>
    <message>
        <source>Activate &amp;attraction</source>
        <translation>&amp;Anziehung aktivieren</translation>
    </message>
    <message>
        <source>  Attraction :  </source>
        <translation>  Anziehung :  </translation>
    </message>
    <message>
        <source>&amp;Horizontal attrac. :</source>
        <translation>Anziehung hori&amp;zontal :</translation>
    </message>
    <message>
        <source>&amp;Vertical attrac. :</source>
        <translation>Anziehung &amp;vertikal :</translation>
    </message>
    <message>
        <source>Display the # of notes in active wnd. title bar</source>
        <translation>Anzahl der Notizen in der Titelleiste des aktiven Fensters zeigen</translation>
    </message>
    <message>
        <source>  Display option :  </source>
        <translation>  Anzeigeoption :  </translation>
    </message>
    <message>
        <source>&amp;Key Alt + ²</source>
        <translation>&amp;Taste Alt + ²</translation>
    </message>
    <message>
        <source>&amp;Icon &apos;Add Note&apos;</source>
        <translation>&amp;Symbol &apos;Notiz erstellen&apos;</translation>
    </message>
    <message>
        <source>  Create Note by :  </source>
        <translation>  Notiz erstellen mit :  </translation>
    </message>
    <message>
        <source>&amp;Display always in top-most</source>
        <translation>Immer im Vor&amp;dergrund</translation>
    </message>
    <message>
        <source>&amp;Save the icon position</source>
        <translation>Symbol&amp;position speichern</translation>
    </message>
    <message>
        <source>  Add Note icon :  </source>
        <translation>  Symbol &apos;Notiz erstellen&apos; :  </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Cannot use Alt+² for creating notes : use the icon !</source>
        <translation>Alt+² kann keine Notizen erstellen : verwenden Sie das Symbol !</translation>
    </message>
    <message>
        <source>Start Plumtak when I &amp;log in</source>
        <translation>Plumtak beim Anme&amp;lden starten</translation>
    </message>
    <message>
        <source>Desktop &amp;notifications for alarms and arrived notes</source>
        <translation>Desktop-Be&amp;nachrichtigungen für Alarme und angekommene Notizen</translation>
    </message>
    <message>
        <source>  Desktop :  </source>
        <translation>  Arbeitsoberfläche :  </translation>
    </message>
</context>
<context>
    <name>CDlgInfos</name>
    <message>
        <source>Infos</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>  Infos on this note :  </source>
        <translation>  Infos zu dieser Notiz :  </translation>
    </message>
    <message>
        <source>Author :</source>
        <translation>Autor :</translation>
    </message>
    <message>
        <source>Path and name :</source>
        <translation>Pfad und Name :</translation>
    </message>
    <message>
        <source>Creation or received time :</source>
        <translation>Erstellt oder empfangen am :</translation>
    </message>
    <message>
        <source>  Program infos :  </source>
        <translation>  Programminfos :  </translation>
    </message>
    <message>
        <source>Name :</source>
        <translation>Name :</translation>
    </message>
    <message>
        <source>Version :</source>
        <translation>Version :</translation>
    </message>
    <message>
        <source>Date :</source>
        <translation>Datum :</translation>
    </message>
    <message>
        <source>The Plumtak developers</source>
        <translation>Die Plumtak-Entwickler</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Annu&amp;ler</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>Plumtak &amp;Help</source>
        <translation>Plumtak-&amp;Hilfe</translation>
    </message>
    <message>
        <source>1.0 for Linux</source>
        <translation>1.0 für Linux</translation>
    </message>
</context>
<context>
    <name>CDlgInit</name>
    <message>
        <source>Plumtak initialization...</source>
        <translation>Plumtak einrichten...</translation>
    </message>
    <message>
        <source>  Plumtak need these informations :  </source>
        <translation>  Plumtak braucht diese Angaben :  </translation>
    </message>
    <message>
        <source>&amp;Name (short name) :</source>
        <translation>&amp;Kurzname :</translation>
    </message>
    <message>
        <source>&amp;Real name :</source>
        <translation>&amp;Vollständiger Name :</translation>
    </message>
    <message>
        <source>&amp;Shared directory :</source>
        <translation>&amp;Gemeinsamer Ordner :</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>CDlgMin</name>
    <message>
        <source>Create Note</source>
        <translation>Notiz erstellen</translation>
    </message>
</context>
<context>
    <name>CDlgMinAccessible</name>
    <message>
        <source>Asks for a new note</source>
        <translation>Fordert eine neue Notiz an</translation>
    </message>
</context>
<context>
    <name>CDlgNotify</name>
    <message>
        <source>Notifications list</source>
        <translation>Benachrichtigungen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>CDlgReceiveConfig</name>
    <message>
        <source>Your configuration</source>
        <translation>Ihre Konfiguration</translation>
    </message>
    <message>
        <source>Receive notes &amp;in confidential mode</source>
        <translation>Notizen &amp;vertraulich empfangen</translation>
    </message>
    <message>
        <source>  General :  </source>
        <translation>  Allgemein :  </translation>
    </message>
    <message>
        <source>Your &amp;name :</source>
        <translation>Ihr &amp;Name :</translation>
    </message>
    <message>
        <source>&amp;Real name :</source>
        <translation>Vollständiger Na&amp;me :</translation>
    </message>
    <message>
        <source>Your cod&amp;e :</source>
        <translation>Ihr &amp;Code :</translation>
    </message>
    <message>
        <source>No comm&amp;unications</source>
        <translation>&amp;Keine Verbindung</translation>
    </message>
    <message>
        <source>Receive note in a &amp;shared directory : </source>
        <translation>Notizen in einem &amp;gemeinsamen Ordner empfangen : </translation>
    </message>
    <message>
        <source>Hi&amp;gh</source>
        <translation>&amp;Schnell</translation>
    </message>
    <message>
        <source>&amp;Medium</source>
        <translation>M&amp;ittel</translation>
    </message>
    <message>
        <source>&amp;Low</source>
        <translation>&amp;Langsam</translation>
    </message>
    <message>
        <source>  Communication mode :  </source>
        <translation>  Verbindungsart :  </translation>
    </message>
    <message>
        <source>&amp;Directory :</source>
        <translation>O&amp;rdner :</translation>
    </message>
    <message>
        <source>N&amp;one</source>
        <translation>K&amp;eine</translation>
    </message>
    <message>
        <source>&amp;Bip</source>
        <translation>&amp;Piepton</translation>
    </message>
    <message>
        <source>&amp;Wave file :</source>
        <translation>&amp;Wave-Datei :</translation>
    </message>
    <message>
        <source>&amp;File :</source>
        <translation>Pf&amp;ad :</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Testen</translation>
    </message>
    <message>
        <source>  Alarm when a note arrives :  </source>
        <translation>  Alarm bei Ankunft einer Notiz :  </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source> (another program keeps it locked)</source>
        <translation> (ein anderes Programm hält sie gesperrt)</translation>
    </message>
    <message>
        <source>Your name could not be entered in the user list %1%2: nobody can send you notes until it is. Plumtak tries again at its next start.</source>
        <translation>Ihr Name konnte nicht in die Benutzerliste %1%2 eingetragen werden: bis dahin kann Ihnen niemand Notizen senden. Plumtak versucht es beim nächsten Start erneut.</translation>
    </message>
</context>
<context>
    <name>CDlgResume</name>
    <message>
        <source>Note resume...</source>
        <translation>Titel der Notiz...</translation>
    </message>
    <message>
        <source>&amp;Resume :</source>
        <translation>&amp;Titel :</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel creation</source>
        <translation>Erstellung a&amp;bbrechen</translation>
    </message>
</context>
<context>
    <name>CDlgSendNote</name>
    <message>
        <source>No mail program is set up on this desktop. Choose one for e-mail links in the desktop&apos;s settings, then try again.</source>
        <translation>Auf diesem Desktop ist kein E-Mail-Programm eingerichtet. Wählen Sie in den Einstellungen des Desktops eines für E-Mail-Links und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Send this note to ...</source>
        <translation>Diese Notiz senden an ...</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>Hin&amp;zufügen...</translation>
    </message>
    <message>
        <source>Infos / &amp;Modify...</source>
        <translation>Infos / Ä&amp;ndern...</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Rescan list</source>
        <translation>Liste neu einlesen</translation>
    </message>
    <message>
        <source>Send the note by e-mail...</source>
        <translation>Notiz per E-Mail senden...</translation>
    </message>
    <message>
        <source>  &amp;Plumtak users :  </source>
        <translation>  &amp;Plumtak-Benutzer :  </translation>
    </message>
    <message>
        <source>Notify when the note is &amp;received</source>
        <translation>Benachrichtigen, wenn die Notiz &amp;empfangen wurde</translation>
    </message>
    <message>
        <source>N&amp;otify when the note has been read</source>
        <translation>Benachrichtigen, wenn die Notiz &amp;gelesen wurde</translation>
    </message>
    <message>
        <source>&amp;Keep a local copy</source>
        <translation>Lokale &amp;Kopie behalten</translation>
    </message>
    <message>
        <source>Send in confid&amp;ential mode</source>
        <translation>&amp;Vertraulich senden</translation>
    </message>
    <message>
        <source>Display only for</source>
        <translation>Nur anzeigen für</translation>
    </message>
    <message>
        <source>Send with background</source>
        <translation>Mit Hintergrund senden</translation>
    </message>
    <message>
        <source>  &amp;Options :  </source>
        <translation>  &amp;Optionen :  </translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Senden</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>&amp;Your config...</source>
        <translation>Ihre Kon&amp;figuration...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Are you sure ?</source>
        <translation>Sind Sie sicher ?</translation>
    </message>
    <message>
        <source>Deleting a note user</source>
        <translation>Benutzer löschen</translation>
    </message>
    <message>
        <source>Send mail failure !</source>
        <translation>Senden der E-Mail fehlgeschlagen !</translation>
    </message>
</context>
<context>
    <name>CDlgUserParams</name>
    <message>
        <source>User parameters</source>
        <translation>Benutzerangaben</translation>
    </message>
    <message>
        <source>  User info :  </source>
        <translation>  Benutzerinfo :  </translation>
    </message>
    <message>
        <source>&amp;User name :</source>
        <translation>Ben&amp;utzername :</translation>
    </message>
    <message>
        <source>&amp;Real name :</source>
        <translation>&amp;Vollständiger Name :</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>That user already exists !</source>
        <translation>Diesen Benutzer gibt es schon !</translation>
    </message>
    <message>
        <source>Error adding user</source>
        <translation>Fehler beim Hinzufügen</translation>
    </message>
</context>
<context>
    <name>CFormatMenu</name>
    <message>
        <source>Formatting</source>
        <translation>Formatierung</translation>
    </message>
</context>
<context>
    <name>CGetConfidentialCode</name>
    <message>
        <source>Enter your confidential code...</source>
        <translation>Ihren vertraulichen Code eingeben...</translation>
    </message>
    <message>
        <source>Your code :</source>
        <translation>Ihr Code :</translation>
    </message>
    <message>
        <source>(if you have no code, just click on OK)</source>
        <translation>(wenn Sie keinen Code haben, klicken Sie einfach auf OK)</translation>
    </message>
    <message>
        <source>This code is wrong: type it again or cancel.</source>
        <translation>Dieser Code ist falsch: geben Sie ihn erneut ein oder brechen Sie ab.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>another program</source>
        <translation>ein anderes Programm</translation>
    </message>
    <message>
        <source>The settings store %1 is busy: %2 holds it and did not let go within a few seconds. Close it, then start Plumtak again. Plumtak stop !</source>
        <translation>Der Einstellungsspeicher %1 ist belegt: %2 hält ihn und hat ihn nicht innerhalb weniger Sekunden freigegeben. Schließen Sie es und starten Sie Plumtak erneut. Plumtak hält an !</translation>
    </message>
    <message>
        <source>Open registry failed. Plumtak stop !</source>
        <translation>Öffnen der Registry fehlgeschlagen. Plumtak hält an !</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <translation>unbekannter Grund</translation>
    </message>
    <message>
        <source>The settings store was damaged (%1) and could not be used. It is kept as %2, and a new one was made.

%3 notes were recovered from their text files in %4, at the default place and with the default background; your name, your settings and the notes&apos; alarms have to be given again.</source>
        <translation>Der Einstellungsspeicher war beschädigt (%1) und konnte nicht verwendet werden. Er ist als %2 aufbewahrt, und ein neuer wurde angelegt.

%3 Notizen wurden aus ihren Textdateien in %4 wiederhergestellt, an der Standardposition und mit dem Standardhintergrund; Ihr Name, Ihre Einstellungen und die Alarme der Notizen müssen neu eingegeben werden.</translation>
    </message>
    <message>
        <source>The settings store %1 is damaged (%2). The notes&apos; texts are still saved in their files, but their places and settings may not be. At the next start Plumtak keeps the damaged file aside and recovers the notes from their texts.</source>
        <translation>Der Einstellungsspeicher %1 ist beschädigt (%2). Die Texte der Notizen werden weiter in ihren Dateien gespeichert, ihre Positionen und Einstellungen aber womöglich nicht. Beim nächsten Start legt Plumtak die beschädigte Datei beiseite und stellt die Notizen aus ihren Texten wieder her.</translation>
    </message>
    <message>
        <source>CMainWindow::OnTimer : note creation failed</source>
        <translation>CMainWindow::OnTimer : Erstellen der Notiz fehlgeschlagen</translation>
    </message>
    <message>
        <source>The exchange file %1 cannot be written. The notes that arrived are kept among your notes, but their entries stay in that file; they are not taken in again.</source>
        <translation>Die Austauschdatei %1 kann nicht geschrieben werden. Die angekommenen Notizen bleiben bei Ihren Notizen, ihre Einträge aber in dieser Datei; sie werden nicht noch einmal übernommen.</translation>
    </message>
    <message>
        <source>A note sent to you could not be read whole: its entry in %1 was cut while it was written. It is left there for its sender to send again.

What can be read of it: %2</source>
        <translation>Eine an Sie gesendete Notiz konnte nicht vollständig gelesen werden: ihr Eintrag in %1 wurde beim Schreiben abgeschnitten. Er bleibt dort, bis der Absender sie erneut sendet.

Was davon lesbar ist: %2</translation>
    </message>
    <message>
        <source>

Its text waits in %1.</source>
        <translation>

Ihr Text liegt in %1 bereit.</translation>
    </message>
</context>
<context>
    <name>CNoteFindModel</name>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Last change</source>
        <translation>Geändert am</translation>
    </message>
</context>
<context>
    <name>CNoteIndex</name>
    <message>
        <source>reduced</source>
        <translation>verkleinert</translation>
    </message>
    <message>
        <source>locked</source>
        <translation>gesperrt</translation>
    </message>
    <message>
        <source>alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>alarm %1</source>
        <translation>Alarm %1</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>von %1</translation>
    </message>
</context>
<context>
    <name>CNoteNotices</name>
    <message>
        <source>A note</source>
        <translation>Eine Notiz</translation>
    </message>
    <message>
        <source>Alarm at %1</source>
        <translation>Alarm um %1</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>Von %1</translation>
    </message>
    <message>
        <source> and others</source>
        <translation> und andere</translation>
    </message>
    <message>
        <source>%1 notes arrived</source>
        <translation>%1 Notizen angekommen</translation>
    </message>
</context>
<context>
    <name>CNoteRecord</name>
    <message>
        <source>its place and settings could not be written to the settings store</source>
        <translation>ihre Position und Einstellungen konnten nicht in den Einstellungsspeicher geschrieben werden</translation>
    </message>
</context>
<context>
    <name>CNoteSender</name>
    <message>
        <source>&quot;%1&quot; is not a valid user name.</source>
        <translation>&quot;%1&quot; ist kein gültiger Benutzername.</translation>
    </message>
    <message>
        <source>The note file for %1 could not be written in %2.</source>
        <translation>Die Notizdatei für %1 konnte nicht in %2 geschrieben werden.</translation>
    </message>
    <message>
        <source>The note could not be entered in the exchange file of %1 in %2.</source>
        <translation>Die Notiz konnte nicht in die Austauschdatei von %1 in %2 eingetragen werden.</translation>
    </message>
</context>
<context>
    <name>CNotesApp</name>
    <message>
        <source>Plumtak is running already but does not answer (%1).</source>
        <translation>Plumtak läuft bereits, antwortet aber nicht (%1).</translation>
    </message>
    <message>
        <source>Plumtak cannot open the channel through which other starts reach it (%1). Plumtak stop !</source>
        <translation>Plumtak kann den Kanal nicht öffnen, über den weitere Starts es erreichen (%1). Plumtak hält an !</translation>
    </message>
</context>
<context>
    <name>CRegistry</name>
    <message>
        <source>no path is given</source>
        <translation>es ist kein Pfad angegeben</translation>
    </message>
    <message>
        <source>it cannot be created (%1)</source>
        <translation>sie kann nicht angelegt werden (%1)</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>sie ist ein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>sie kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>its integrity check failed</source>
        <translation>ihre Integritätsprüfung ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>it is a database of another program, or of another version</source>
        <translation>sie ist eine Datenbank eines anderen Programms oder einer anderen Version</translation>
    </message>
</context>
<context>
    <name>CRtfEdit</name>
    <message>
        <source>the text is larger than %1 MiB of rich text, the most a note file holds</source>
        <translation>der Text ist größer als %1 MiB formatierter Text, das Höchste, was eine Notizdatei fasst</translation>
    </message>
    <message>
        <source>The text could not be saved in %1: %2.</source>
        <translation>Der Text konnte nicht in %1 gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>The text file %1 cannot be read: %2.</source>
        <translation>Die Textdatei %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Unbenannt)</translation>
    </message>
</context>
<context>
    <name>CSettings</name>
    <message>
        <source>Register infos failed !</source>
        <translation>Speichern der Angaben fehlgeschlagen !</translation>
    </message>
</context>
<context>
    <name>CSharedFolder</name>
    <message>
        <source>The shared folder %1 is on a %2 file system, whose file locks do not reach the other machines that use the folder: notes sent from two machines at the same moment could be lost or cut off there. Use a shared folder on NFS with locking, SMB/CIFS with byte-range locks, or a local folder (see the README). To use this folder anyway, set the environment variable %3=1.</source>
        <translation>Der gemeinsame Ordner %1 liegt auf einem %2-Dateisystem, dessen Dateisperren die anderen Rechner, die den Ordner benutzen, nicht erreichen: Notizen, die von zwei Rechnern im selben Moment gesendet werden, können dort verloren gehen oder abgeschnitten werden. Verwenden Sie einen gemeinsamen Ordner auf NFS mit Sperren, SMB/CIFS mit Bereichssperren oder einen lokalen Ordner (siehe README). Um diesen Ordner trotzdem zu verwenden, setzen Sie die Umgebungsvariable %3=1.</translation>
    </message>
    <message>
        <source>%1 (mounted with %2)</source>
        <translation>%1 (eingehängt mit %2)</translation>
    </message>
</context>
<context>
    <name>CSingleInstance</name>
    <message>
        <source>neither XDG_RUNTIME_DIR nor HOME names a folder for it</source>
        <translation>weder XDG_RUNTIME_DIR noch HOME nennen einen Ordner dafür</translation>
    </message>
    <message>
        <source> is not a private folder of this user</source>
        <translation> ist kein privater Ordner dieses Benutzers</translation>
    </message>
    <message>
        <source> is too long a path for a local socket (at most %1 bytes with the socket&apos;s name)</source>
        <translation> ist ein zu langer Pfad für einen lokalen Socket (höchstens %1 Bytes mit dem Namen des Sockets)</translation>
    </message>
    <message>
        <source> is not a file of this user</source>
        <translation> ist keine Datei dieses Benutzers</translation>
    </message>
    <message>
        <source>the running copy did not answer</source>
        <translation>die laufende Kopie hat nicht geantwortet</translation>
    </message>
    <message>
        <source>a copy holds %1, but none answers at %2</source>
        <translation>eine Kopie hält %1, aber keine antwortet unter %2</translation>
    </message>
    <message>
        <source>the channel is open already</source>
        <translation>der Kanal ist schon offen</translation>
    </message>
    <message>
        <source>another copy runs</source>
        <translation>eine andere Kopie läuft</translation>
    </message>
    <message>
        <source> is in the way</source>
        <translation> steht im Weg</translation>
    </message>
</context>
<context>
    <name>CTrayMenu</name>
    <message>
        <source>&amp;New note</source>
        <translation>&amp;Neue Notiz</translation>
    </message>
    <message>
        <source>&amp;Show all notes</source>
        <translation>&amp;Alle Notizen zeigen</translation>
    </message>
    <message>
        <source>&amp;Find a note...</source>
        <translation>Notiz &amp;finden...</translation>
    </message>
    <message>
        <source>&amp;Export all notes...</source>
        <translation>Alle Notizen e&amp;xportieren...</translation>
    </message>
    <message>
        <source>&amp;Configuration...</source>
        <translation>&amp;Konfiguration...</translation>
    </message>
    <message>
        <source>&amp;Your configuration...</source>
        <translation>&amp;Ihre Konfiguration...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
</context>
<context>
    <name>CWndFind</name>
    <message>
        <source>Find a note</source>
        <translation>Notiz finden</translation>
    </message>
    <message>
        <source>Title or text</source>
        <translation>Titel oder Text</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>Gefundene Notizen</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Zeigen</translation>
    </message>
    <message>
        <source>Show &amp;enlarged</source>
        <translation>&amp;Vergrößert zeigen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>CWndNote</name>
    <message>
        <source>its text file could not be read and is kept as it is</source>
        <translation>ihre Textdatei konnte nicht gelesen werden und bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>This note could not be saved among your notes. It stays in the shared folder and arrives again at the next start.</source>
        <translation>Diese Notiz konnte nicht bei Ihren Notizen gespeichert werden. Sie bleibt im gemeinsamen Ordner und kommt beim nächsten Start erneut an.</translation>
    </message>
    <message>
        <source>It was left alone: the note starts empty, and its text cannot be saved until that file is removed.</source>
        <translation>Sie wurde unverändert gelassen: die Notiz beginnt leer, und ihr Text kann erst gespeichert werden, wenn diese Datei entfernt ist.</translation>
    </message>
    <message>
        <source>It could not be moved aside and stays as it is: the note starts empty, and its text is not saved over that file.</source>
        <translation>Sie konnte nicht beiseitegelegt werden und bleibt, wie sie ist: die Notiz beginnt leer, und ihr Text wird nicht über diese Datei gespeichert.</translation>
    </message>
    <message>
        <source>The file was kept as %1; the note starts empty.</source>
        <translation>Die Datei wurde als %1 aufbewahrt; die Notiz beginnt leer.</translation>
    </message>
    <message>
        <source>The note &quot;%1&quot; could not be saved: %2.

What was saved before is kept. Plumtak tries again at the next save.</source>
        <translation>Die Notiz &quot;%1&quot; konnte nicht gespeichert werden: %2.

Was vorher gespeichert war, bleibt erhalten. Plumtak versucht es beim nächsten Speichern erneut.</translation>
    </message>
</context>
<context>
    <name>CWndNoteAccessible</name>
    <message>
        <source>New note</source>
        <translation>Neue Notiz</translation>
    </message>
    <message>
        <source>Change the title</source>
        <translation>Titel ändern</translation>
    </message>
    <message>
        <source>Select the background</source>
        <translation>Hintergrund wählen</translation>
    </message>
    <message>
        <source>Show or hide the notifications</source>
        <translation>Benachrichtigungen zeigen oder verbergen</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Stop Plumtak</source>
        <translation>Plumtak beenden</translation>
    </message>
    <message>
        <source>reduced</source>
        <translation>verkleinert</translation>
    </message>
    <message>
        <source>locked</source>
        <translation>gesperrt</translation>
    </message>
    <message>
        <source>done</source>
        <translation>erledigt</translation>
    </message>
    <message>
        <source>alarm on</source>
        <translation>Alarm an</translation>
    </message>
    <message>
        <source>Asks for a new title</source>
        <translation>Fragt nach einem neuen Titel</translation>
    </message>
    <message>
        <source>Opens the background dialog</source>
        <translation>Öffnet den Hintergrunddialog</translation>
    </message>
</context>
<context>
    <name>CWndOutline</name>
    <message>
        <source>Outline</source>
        <translation>Umriss</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>display this help and exit</source>
        <translation>diese Hilfe anzeigen und beenden</translation>
    </message>
    <message>
        <source>output version information and exit</source>
        <translation>Versionsinformation ausgeben und beenden</translation>
    </message>
    <message>
        <source>send a new note to these users of the shared folder</source>
        <translation>eine neue Notiz an diese Benutzer senden</translation>
    </message>
    <message>
        <source>the note&apos;s title</source>
        <translation>der Titel der Notiz</translation>
    </message>
    <message>
        <source>the note&apos;s text</source>
        <translation>der Text der Notiz</translation>
    </message>
    <message>
        <source>the note&apos;s text and formats, from an RTF file</source>
        <translation>Text und Formate der Notiz, aus einer RTF-Datei</translation>
    </message>
    <message>
        <source>Usage: %1 [OPTION]... [FILE]...
  or:  %1 --send NAME[,NAME...] --title TITLE (--text TEXT | --rtf FILE)
Sticky notes on your desktop, shared with your colleagues.

Without an option, starts Plumtak, or asks the copy that already runs
for a new note. FILE, a note file the desktop passes when one is opened,
is accepted and not read.

Options:
%2
Sending from scripts, without a window and leaving a running copy alone
(exit status 0 sent, 1 not sent to every user, 2 a mistake in the options):
%3
Qt&apos;s own options, such as -platform NAME or -display DISPLAY, go to Qt.
See plumtak(1) for the files and the environment it uses.
</source>
        <translation>Aufruf: %1 [OPTION]... [DATEI]...
  oder: %1 --send NAME[,NAME...] --title TITLE (--text TEXT | --rtf FILE)
Haftnotizen auf Ihrem Desktop, geteilt mit Ihren Kollegen.

Ohne Option startet Plumtak oder bittet die bereits laufende Kopie um
eine neue Notiz. DATEI, eine Notizdatei, die der Desktop beim Öffnen
übergibt, wird angenommen und nicht gelesen.

Optionen:
%2
Senden aus Skripten, ohne Fenster und ohne eine laufende Kopie zu stören
(Rückgabewert 0 gesendet, 1 nicht an jeden Benutzer gesendet,
2 ein Fehler in den Optionen):
%3
Qts eigene Optionen wie -platform NAME oder -display DISPLAY gehen an Qt.
Siehe plumtak(1) für die Dateien und die Umgebung, die es verwendet.
</translation>
    </message>
    <message>
        <source>%1 %2
Copyright (C) 2026 Plumtak developers
License GPL-3.0-or-later: GNU GPL version 3 or later &lt;https://gnu.org/licenses/gpl.html&gt;.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</source>
        <translation>%1 %2
Copyright (C) 2026 Plumtak-Entwickler
Lizenz GPL-3.0-or-later: GNU GPL Version 3 oder neuer &lt;https://gnu.org/licenses/gpl.html&gt;.
Dies ist freie Software: Sie dürfen sie ändern und weitergeben.
Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.
</translation>
    </message>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos; for more information.
</source>
        <translation>%1: %2
»%1 --help« gibt weitere Informationen.
</translation>
    </message>
    <message>
        <source>open the window that finds a note, TEXT in its field</source>
        <translation>das Fenster zum Finden einer Notiz öffnen, TEXT in seinem Feld</translation>
    </message>
    <message>
        <source>write every note into the new folder DIR and exit</source>
        <translation>alle Notizen in den neuen Ordner DIR schreiben und beenden</translation>
    </message>
    <message>
        <source>read the notes of an export in DIR back as new notes and exit</source>
        <translation>die Notizen eines Exports in DIR als neue Notizen einlesen und beenden</translation>
    </message>
    <message>
        <source>Give only one of --find, --export and --import.</source>
        <translation>Geben Sie nur eines von --find, --export und --import an.</translation>
    </message>
    <message>
        <source>--%1 is given twice.</source>
        <translation>--%1 ist zweimal angegeben.</translation>
    </message>
    <message>
        <source>--%1 needs a folder.</source>
        <translation>--%1 braucht einen Ordner.</translation>
    </message>
    <message>
        <source>The text of --find may have at most %1 characters.</source>
        <translation>Der Text von --find darf höchstens %1 Zeichen haben.</translation>
    </message>
</context>
<context>
    <name>DlgControls</name>
    <message>
        <source>

No note can be sent or received through it until this is put right. Keep this shared directory all the same ?</source>
        <translation>

Bis das behoben ist, können darüber keine Notizen gesendet oder empfangen werden. Diesen gemeinsamen Ordner trotzdem behalten ?</translation>
    </message>
</context>
<context>
    <name>FontDialog</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Bold Italic</source>
        <translation>Fett kursiv</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Unterstrichen</translation>
    </message>
    <message>
        <source>Stri&amp;keout</source>
        <translation>&amp;Durchgestrichen</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>&amp;Font:</source>
        <translation>Schrift&amp;art:</translation>
    </message>
    <message>
        <source>Font st&amp;yle:</source>
        <translation>Schrift&amp;schnitt:</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Größe:</translation>
    </message>
    <message>
        <source>Effects:</source>
        <translation>Effekte:</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Farbe:</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source> Help</source>
        <translation> Hilfe</translation>
    </message>
</context>
<context>
    <name>NoteExport</name>
    <message>
        <source>it is a link</source>
        <translation>sie ist ein Verweis</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>sie ist größer als %1 Byte</translation>
    </message>
    <message>
        <source>%1 exists already; give a new folder.</source>
        <translation>%1 gibt es schon; geben Sie einen neuen Ordner an.</translation>
    </message>
    <message>
        <source>%1/%2 is not the index of a Plumtak export.</source>
        <translation>%1/%2 ist nicht der Index eines Plumtak-Exports.</translation>
    </message>
    <message>
        <source>%1/%2 comes from a newer Plumtak (format %3).</source>
        <translation>%1/%2 stammt von einem neueren Plumtak (Format %3).</translation>
    </message>
    <message>
        <source>Only the first %1 of the %2 notes of the index are read.</source>
        <translation>Nur die ersten %1 der %2 Notizen des Index werden gelesen.</translation>
    </message>
    <message>
        <source>Note %1 of the index</source>
        <translation>Notiz %1 des Index</translation>
    </message>
    <message>
        <source>%1: its file name is not a plain name in the folder.</source>
        <translation>%1: ihr Dateiname ist kein einfacher Name im Ordner.</translation>
    </message>
    <message>
        <source>%1: %2 is named twice.</source>
        <translation>%1: %2 ist zweimal genannt.</translation>
    </message>
    <message>
        <source>%1 (%2): it is not RTF.</source>
        <translation>%1 (%2): sie ist kein RTF.</translation>
    </message>
    <message>
        <source>%1 (%2): every note number is taken.</source>
        <translation>%1 (%2): jede Notiznummer ist vergeben.</translation>
    </message>
    <message>
        <source>%1 notes were exported into %2.</source>
        <translation>%1 Notizen wurden nach %2 exportiert.</translation>
    </message>
    <message>
        <source>%1 locked notes were left out: the personal code was not given.</source>
        <translation>%1 gesperrte Notizen wurden ausgelassen: der persönliche Code wurde nicht angegeben.</translation>
    </message>
    <message>
        <source>Not written:</source>
        <translation>Nicht geschrieben:</translation>
    </message>
    <message>
        <source>Nothing was imported: %1</source>
        <translation>Nichts wurde importiert: %1</translation>
    </message>
    <message>
        <source>%1 notes were imported from %2.</source>
        <translation>%1 Notizen wurden aus %2 importiert.</translation>
    </message>
    <message>
        <source>%1 notes were passed over: a note with the same title and text is there already.</source>
        <translation>%1 Notizen wurden übergangen: eine Notiz mit demselben Titel und Text ist schon da.</translation>
    </message>
    <message>
        <source>Refused:</source>
        <translation>Abgelehnt:</translation>
    </message>
    <message>
        <source>plumtak: Plumtak has not been set up for this user yet: start it once.</source>
        <translation>plumtak: Plumtak ist für diesen Benutzer noch nicht eingerichtet: starten Sie es einmal.</translation>
    </message>
    <message>
        <source>plumtak: The settings in %1 cannot be opened.</source>
        <translation>plumtak: Die Einstellungen in %1 können nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Personal code for the %1 locked notes (empty leaves them out): </source>
        <translation>Persönlicher Code für die %1 gesperrten Notizen (leer lässt sie aus): </translation>
    </message>
    <message>
        <source>plumtak: That is not your personal code.</source>
        <translation>plumtak: Das ist nicht Ihr persönlicher Code.</translation>
    </message>
</context>
<context>
    <name>NoteTextFile</name>
    <message>
        <source>Error in CRtfEdit::SaveDestin (1)</source>
        <translation>Fehler in CRtfEdit::SaveDestin (1)</translation>
    </message>
    <message>
        <source>Error in CRtfEdit::VerifyDestin (1)</source>
        <translation>Fehler in CRtfEdit::VerifyDestin (1)</translation>
    </message>
    <message>
        <source>Error in CRtfEdit::VerifyDestin (2)</source>
        <translation>Fehler in CRtfEdit::VerifyDestin (2)</translation>
    </message>
    <message>
        <source>Error in CRtfEdit::VerifyDestin (3)</source>
        <translation>Fehler in CRtfEdit::VerifyDestin (3)</translation>
    </message>
    <message>
        <source>Error in CRtfEdit::LoadText (1)</source>
        <translation>Fehler in CRtfEdit::LoadText (1)</translation>
    </message>
    <message>
        <source>Error in CRtfEdit::LoadText (2)</source>
        <translation>Fehler in CRtfEdit::LoadText (2)</translation>
    </message>
</context>
<context>
    <name>Paths</name>
    <message>
        <source>Plumtak needs the HOME environment variable, the folder where your settings and notes are kept, and it is not set to a folder.</source>
        <translation>Plumtak braucht die Umgebungsvariable HOME, den Ordner, in dem Ihre Einstellungen und Notizen liegen, und sie nennt keinen Ordner.</translation>
    </message>
</context>
<context>
    <name>PrivateFile</name>
    <message>
        <source>the file does not exist</source>
        <translation>die Datei existiert nicht</translation>
    </message>
    <message>
        <source>it is not a regular file (a link, a folder or a device)</source>
        <translation>sie ist keine gewöhnliche Datei (ein Link, ein Ordner oder ein Gerät)</translation>
    </message>
    <message>
        <source>the text could not be written</source>
        <translation>der Text konnte nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>RtfReader</name>
    <message>
        <source>RTF groups nested deeper than %1</source>
        <translation>RTF-Gruppen tiefer verschachtelt als %1</translation>
    </message>
    <message>
        <source>No document to read into</source>
        <translation>Kein Dokument zum Einlesen</translation>
    </message>
    <message>
        <source>RTF text larger than %1 bytes</source>
        <translation>RTF-Text größer als %1 Bytes</translation>
    </message>
    <message>
        <source>Not an RTF text</source>
        <translation>Kein RTF-Text</translation>
    </message>
</context>
<context>
    <name>SendCommand</name>
    <message>
        <source>The file %1 cannot be read.</source>
        <translation>Die Datei %1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file %1 is not a readable RTF text%2</source>
        <translation>Die Datei %1 ist kein lesbarer RTF-Text%2</translation>
    </message>
    <message>
        <source>Plumtak has not been set up for this user yet: start it once and give your name and shared folder.</source>
        <translation>Plumtak ist für diesen Benutzer noch nicht eingerichtet: starten Sie es einmal und geben Sie Ihren Namen und den gemeinsamen Ordner an.</translation>
    </message>
    <message>
        <source>The settings in %1 cannot be opened.</source>
        <translation>Die Einstellungen in %1 können nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Receiving notes in a shared folder is not configured, so no note can be sent.</source>
        <translation>Der Empfang von Notizen in einem gemeinsamen Ordner ist nicht eingerichtet, daher kann keine Notiz gesendet werden.</translation>
    </message>
    <message>
        <source>%1 is not a known user of the shared folder %2.</source>
        <translation>%1 ist kein bekannter Benutzer des gemeinsamen Ordners %2.</translation>
    </message>
    <message>
        <source>The file %1 stayed locked by another program for %2 seconds, so the note was not sent to %3.</source>
        <translation>Die Datei %1 blieb %2 Sekunden lang von einem anderen Programm gesperrt, daher wurde die Notiz nicht an %3 gesendet.</translation>
    </message>
    <message>
        <source>Unknown option %1 with --send.</source>
        <translation>Unbekannte Option %1 mit --send.</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 braucht einen Wert.</translation>
    </message>
    <message>
        <source>%1 is given twice.</source>
        <translation>%1 ist zweimal angegeben.</translation>
    </message>
    <message>
        <source>--send needs --title and one of --text or --rtf.</source>
        <translation>--send braucht --title und eines von --text oder --rtf.</translation>
    </message>
    <message>
        <source>Give exactly one of --text and --rtf.</source>
        <translation>Geben Sie genau eines von --text und --rtf an.</translation>
    </message>
    <message>
        <source>An empty user name in --send.</source>
        <translation>Ein leerer Benutzername in --send.</translation>
    </message>
    <message>
        <source>The title may have at most %1 characters.</source>
        <translation>Der Titel darf höchstens %1 Zeichen haben.</translation>
    </message>
</context>
<context>
    <name>SharedFiles</name>
    <message>
        <source>No shared folder is configured.</source>
        <translation>Es ist kein gemeinsamer Ordner eingerichtet.</translation>
    </message>
    <message>
        <source>The shared folder %1 does not exist.</source>
        <translation>Der gemeinsame Ordner %1 existiert nicht.</translation>
    </message>
    <message>
        <source>The shared folder %1 cannot be read by you: its files cannot be listed or opened. Ask for its group to be yours.</source>
        <translation>Sie können den gemeinsamen Ordner %1 nicht lesen: seine Dateien können nicht aufgelistet oder geöffnet werden. Bitten Sie darum, in seine Gruppe aufgenommen zu werden.</translation>
    </message>
    <message>
        <source>The shared folder %1 cannot be written: files cannot be created there.</source>
        <translation>In den gemeinsamen Ordner %1 kann nicht geschrieben werden: dort können keine Dateien angelegt werden.</translation>
    </message>
    <message>
        <source>The shared folder %1 has the sticky bit set, so users cannot update each other&apos;s files there. Remove it (chmod -t).</source>
        <translation>Beim gemeinsamen Ordner %1 ist das Sticky-Bit gesetzt, daher können Benutzer dort die Dateien der anderen nicht ändern. Entfernen Sie es (chmod -t).</translation>
    </message>
    <message>
        <source>The file system of the shared folder %1 refuses file locks, so notes could be lost there. Mount it with lock support.</source>
        <translation>Das Dateisystem des gemeinsamen Ordners %1 verweigert Dateisperren, daher könnten dort Notizen verloren gehen. Hängen Sie es mit Sperrunterstützung ein.</translation>
    </message>
    <message>
        <source>The file system of the shared folder %1 keeps its file locks on this machine, so notes sent from several machines at once could be lost there.</source>
        <translation>Das Dateisystem des gemeinsamen Ordners %1 hält seine Dateisperren auf diesem Rechner, daher könnten dort Notizen verloren gehen, die von mehreren Rechnern zugleich gesendet werden.</translation>
    </message>
</context>
<context>
    <name>ShellRegistration</name>
    <message>
        <source>Failed to register (2) !</source>
        <translation>Registrierung fehlgeschlagen (2) !</translation>
    </message>
    <message>
        <source>Failed to register (3) !</source>
        <translation>Registrierung fehlgeschlagen (3) !</translation>
    </message>
    <message>
        <source>Failed to register (4) !</source>
        <translation>Registrierung fehlgeschlagen (4) !</translation>
    </message>
    <message>
        <source>Failed to register (5) !</source>
        <translation>Registrierung fehlgeschlagen (5) !</translation>
    </message>
    <message>
        <source>Failed to register (6) !</source>
        <translation>Registrierung fehlgeschlagen (6) !</translation>
    </message>
    <message>
        <source>Failed to register (7) !</source>
        <translation>Registrierung fehlgeschlagen (7) !</translation>
    </message>
</context>
<context>
    <name>ShortName</name>
    <message>
        <source>This version doesn&apos;t accept the names &quot;.&quot; and &quot;..&quot; in that field: your name is the name of your file in the shared directory, and these name folders.</source>
        <translation>Diese Version akzeptiert die Namen &quot;.&quot; und &quot;..&quot; in diesem Feld nicht: Ihr Name ist der Name Ihrer Datei im gemeinsamen Ordner, und diese Namen bezeichnen Ordner.</translation>
    </message>
    <message>
        <source>This version doesn&apos;t accept &quot;/&quot; in that field: your name is the name of your file in the shared directory, and &quot;/&quot; would put that file into a folder.</source>
        <translation>Diese Version akzeptiert &quot;/&quot; in diesem Feld nicht: Ihr Name ist der Name Ihrer Datei im gemeinsamen Ordner, und &quot;/&quot; würde diese Datei in einen Ordner legen.</translation>
    </message>
    <message>
        <source>This version doesn&apos;t accept &quot;\&quot; or control characters in that field: your name is the name of your file in the shared directory.</source>
        <translation>Diese Version akzeptiert &quot;\&quot; und Steuerzeichen in diesem Feld nicht: Ihr Name ist der Name Ihrer Datei im gemeinsamen Ordner.</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Fett</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Kursiv</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Unterstrichen</translation>
    </message>
    <message>
        <source>&amp;Strike</source>
        <translation>&amp;Durchgestrichen</translation>
    </message>
    <message>
        <source>Use defaul&amp;t Font</source>
        <translation>S&amp;tandardschrift verwenden</translation>
    </message>
    <message>
        <source>Ce&amp;ntered</source>
        <translation>&amp;Zentriert</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>Schrift&amp;art...</translation>
    </message>
    <message>
        <source>Selected Font --&gt; &amp;Default font</source>
        <translation>Gewählte Schrift --&gt; &amp;Standardschrift</translation>
    </message>
    <message>
        <source>&amp;Load rtf text...</source>
        <translation>RTF-Text &amp;laden...</translation>
    </message>
    <message>
        <source>S&amp;ave text in rtf...</source>
        <translation>Text als RTF spei&amp;chern...</translation>
    </message>
    <message>
        <source>&amp;Print text...</source>
        <translation>Text drucke&amp;n...</translation>
    </message>
    <message>
        <source>Select back&amp;ground...</source>
        <translation>&amp;Hintergrund wählen...</translation>
    </message>
    <message>
        <source>Text c&amp;olor</source>
        <translation>Textfarb&amp;e</translation>
    </message>
    <message>
        <source>Bull&amp;et</source>
        <translation>Aufzählun&amp;g</translation>
    </message>
    <message>
        <source>This operation replace your user list by the one in the shared directory. Some users can&apos;t be found immediately. Do you want to continue ?</source>
        <translation>Dieser Vorgang ersetzt Ihre Benutzerliste durch die im gemeinsamen Ordner. Manche Benutzer sind vielleicht nicht sofort zu finden. Möchten Sie fortfahren ?</translation>
    </message>
    <message>
        <source> has received : </source>
        <translation> hat erhalten : </translation>
    </message>
    <message>
        <source> has read :</source>
        <translation> hat gelesen :</translation>
    </message>
    <message>
        <source>note without resume.</source>
        <translation>Notiz ohne Titel.</translation>
    </message>
    <message>
        <source>Click here to notify sender</source>
        <translation>Absender benachrichtigen</translation>
    </message>
    <message>
        <source>Plumtak can crash if all dialog boxes are not closed. Do you want to continue ?</source>
        <translation>Plumtak kann abstürzen, wenn nicht alle Dialogfenster geschlossen sind. Möchten Sie fortfahren ?</translation>
    </message>
    <message>
        <source>Stop Plumtak ?</source>
        <translation>Plumtak beenden ?</translation>
    </message>
    <message>
        <source>Delete this note ?</source>
        <translation>Diese Notiz löschen ?</translation>
    </message>
    <message>
        <source>Can&apos;t display more than one of this dialog box at the same time.</source>
        <translation>Dieses Dialogfenster kann nicht mehrmals gleichzeitig angezeigt werden.</translation>
    </message>
    <message>
        <source>This version doesn&apos;t accept commas in that field.</source>
        <translation>Diese Version akzeptiert in diesem Feld keine Kommas.</translation>
    </message>
    <message>
        <source>This message is comming from an unknown user. Do you want to update your user list ?</source>
        <translation>Diese Nachricht kommt von einem unbekannten Benutzer. Möchten Sie Ihre Benutzerliste aktualisieren ?</translation>
    </message>
    <message>
        <source>That user has not been found.</source>
        <translation>Dieser Benutzer wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Sound files (*.wav)|*.wav||</source>
        <translation>Audiodateien (*.wav)|*.wav||</translation>
    </message>
    <message>
        <source>Rich text files (*.rtf)|*.rtf||</source>
        <translation>RTF-Dateien (*.rtf)|*.rtf||</translation>
    </message>
    <message>
        <source>Some important parameters are missing to Plumtak. It can run abnormaly until ther are entered.</source>
        <translation>Plumtak fehlen einige wichtige Angaben. Bis sie eingegeben sind, kann es fehlerhaft laufen.</translation>
    </message>
    <message>
        <source>Pease enter this parameter !</source>
        <translation>Bitte geben Sie diese Angabe ein !</translation>
    </message>
    <message>
        <source>You haven&apos;t filled the shared directory, so Plumtak is not configured for net. If you change your mind, enter this parameter in the &apos;Your config.&apos; dialog.</source>
        <translation>Sie haben keinen gemeinsamen Ordner angegeben, daher ist Plumtak nicht für das Netz eingerichtet. Wenn Sie es sich anders überlegen, geben Sie ihn im Dialog &apos;Ihre Konfiguration&apos; ein.</translation>
    </message>
    <message>
        <source>This version doesn&apos;t accept commas, spaces and tabulations in that field.</source>
        <translation>Diese Version akzeptiert in diesem Feld keine Kommas, Leerzeichen und Tabulatoren.</translation>
    </message>
    <message>
        <source>You are not allowed to read this note !</source>
        <translation>Sie dürfen diese Notiz nicht lesen !</translation>
    </message>
    <message>
        <source>The date is not valid !</source>
        <translation>Das Datum ist ungültig !</translation>
    </message>
    <message>
        <source>The time is not valid !</source>
        <translation>Die Uhrzeit ist ungültig !</translation>
    </message>
    <message>
        <source>The repeat time must set between 1 and 6 minutes.</source>
        <translation>Die Wiederholzeit muss zwischen 1 und 6 Minuten liegen.</translation>
    </message>
    <message>
        <source>The time for temporary note must be set between 1 and 60 seconds.</source>
        <translation>Die Anzeigedauer einer befristeten Notiz muss zwischen 1 und 60 Sekunden liegen.</translation>
    </message>
    <message>
        <source>The attraction must be set between 1 and 2000 pixels.</source>
        <translation>Die Anziehung muss zwischen 1 und 2000 Pixeln liegen.</translation>
    </message>
    <message>
        <source>Error while searching or loading the file RICHED(32).DLL. Make sure this file is in your Plumtak directory or in your Windows\System directory.</source>
        <translation>Fehler beim Suchen oder Laden der Datei RICHED(32).DLL. Stellen Sie sicher, dass diese Datei in Ihrem Plumtak-Verzeichnis oder in Ihrem Verzeichnis Windows\System liegt.</translation>
    </message>
    <message>
        <source>Double-click to create a new note</source>
        <translation>Doppelklick erstellt eine neue Notiz</translation>
    </message>
    <message>
        <source>Click on the button to continue...</source>
        <translation>Zum Fortfahren hier klicken...</translation>
    </message>
    <message>
        <source>Message from a Plumtak user :<byte value="xd"/>
<byte value="xd"/>
</source>
        <translation>Nachricht von einem Plumtak-Benutzer :<byte value="xd"/>
<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>The text could not be printed: no printer could take it.</source>
        <translation>Der Text konnte nicht gedruckt werden: kein Drucker konnte ihn annehmen.</translation>
    </message>
</context>
</TS>
