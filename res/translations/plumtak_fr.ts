<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Autostart</name>
    <message>
        <source>%1: it is not a regular file (a link, a folder or a device)</source>
        <translation>%1 : ce n&apos;est pas un fichier ordinaire (un lien, un dossier ou un périphérique)</translation>
    </message>
    <message>
        <source>%1: the folder cannot be made</source>
        <translation>%1 : le dossier ne peut pas être créé</translation>
    </message>
    <message>
        <source>Plumtak cannot set itself to start when you log in (%1).</source>
        <translation>Plumtak ne peut pas se faire démarrer à l&apos;ouverture de session (%1).</translation>
    </message>
    <message>
        <source>Plumtak cannot stop starting when you log in (%1).</source>
        <translation>Plumtak ne peut pas cesser de démarrer à l&apos;ouverture de session (%1).</translation>
    </message>
</context>
<context>
    <name>CArrivalScan</name>
    <message>
        <source> made something unknown on :</source>
        <translation> a fait quelque chose d&apos;inconnu sur :</translation>
    </message>
</context>
<context>
    <name>CCaptionButtonAccessible</name>
    <message>
        <source>Shows or hides the list of receipts and read notifications</source>
        <translation>Affiche ou masque la liste des accusés de réception et de lecture</translation>
    </message>
    <message>
        <source>Opens the general configuration</source>
        <translation>Ouvre la configuration générale</translation>
    </message>
    <message>
        <source>Stops Plumtak, after a question</source>
        <translation>Arrête Plumtak, après une question</translation>
    </message>
    <message>
        <source>Unlock</source>
        <translation>Déverrouiller</translation>
    </message>
    <message>
        <source>Enlarge</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Reduce</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarme</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fait</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>The note is locked: asks for your personal code and shows its text</source>
        <translation>La note est verrouillée : demande votre code personnel et affiche son texte</translation>
    </message>
    <message>
        <source>The note is locked: asks for your personal code and enlarges it</source>
        <translation>La note est verrouillée : demande votre code personnel et l&apos;agrandit</translation>
    </message>
    <message>
        <source>Shows the whole note</source>
        <translation>Affiche toute la note</translation>
    </message>
    <message>
        <source>Reduces the note to its title</source>
        <translation>Réduit la note à son titre</translation>
    </message>
    <message>
        <source>The alarm is on: opens its settings</source>
        <translation>L&apos;alarme est activée : ouvre ses réglages</translation>
    </message>
    <message>
        <source>Opens the alarm settings</source>
        <translation>Ouvre les réglages de l&apos;alarme</translation>
    </message>
    <message>
        <source>Sends the note to other users</source>
        <translation>Envoie la note à d&apos;autres utilisateurs</translation>
    </message>
    <message>
        <source>Takes the stroke off the title</source>
        <translation>Enlève le trait du titre</translation>
    </message>
    <message>
        <source>Strikes the title through</source>
        <translation>Barre le titre</translation>
    </message>
    <message>
        <source>Shows who wrote the note, when, and where its text is kept</source>
        <translation>Montre qui a écrit la note, quand, et où son texte est gardé</translation>
    </message>
    <message>
        <source>Deletes the note, after a question</source>
        <translation>Supprime la note, après une question</translation>
    </message>
</context>
<context>
    <name>CColorMenu</name>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>Dark red</source>
        <translation>Rouge foncé</translation>
    </message>
    <message>
        <source>Dark green</source>
        <translation>Vert foncé</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Dark blue</source>
        <translation>Bleu foncé</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Sarcelle</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Argent</translation>
    </message>
    <message>
        <source>Money green</source>
        <translation>Vert monnaie</translation>
    </message>
    <message>
        <source>Sky blue</source>
        <translation>Bleu ciel</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>Crème</translation>
    </message>
    <message>
        <source>Medium gray</source>
        <translation>Gris moyen</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
</context>
<context>
    <name>CDesktopNotifier</name>
    <message>
        <source>Show the note</source>
        <translation>Afficher la note</translation>
    </message>
</context>
<context>
    <name>CDisplayStart</name>
    <message>
        <source>plumtak: cannot start without a display: neither DISPLAY nor WAYLAND_DISPLAY is set.</source>
        <translation>plumtak : impossible de démarrer sans affichage : ni DISPLAY ni WAYLAND_DISPLAY n&apos;est défini.</translation>
    </message>
    <message>
        <source>plumtak: cannot start without a display: DISPLAY is not set.</source>
        <translation>plumtak : impossible de démarrer sans affichage : DISPLAY n&apos;est pas défini.</translation>
    </message>
    <message>
        <source>plumtak: cannot connect to the display %1: %2</source>
        <translation>plumtak : impossible de se connecter à l&apos;affichage %1 : %2</translation>
    </message>
    <message>
        <source>plumtak: cannot connect to the display %1: no display server answers there, or it refuses this program.</source>
        <translation>plumtak : impossible de se connecter à l&apos;affichage %1 : aucun serveur d&apos;affichage n&apos;y répond, ou il refuse ce programme.</translation>
    </message>
</context>
<context>
    <name>CDlgAlarm</name>
    <message>
        <source>Alarm settings</source>
        <translation>Réglages de l&apos;alarme</translation>
    </message>
    <message>
        <source>&amp;Alarm ON</source>
        <translation>&amp;Alarme activée</translation>
    </message>
    <message>
        <source>at the &amp;end of the session</source>
        <translation>à la &amp;fin de la session</translation>
    </message>
    <message>
        <source>when the session starts</source>
        <translation>à l&apos;ouverture de la session</translation>
    </message>
    <message>
        <source>  Special : also ring...  </source>
        <translation>  Spécial : sonner aussi...  </translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd&apos;hui</translation>
    </message>
    <message>
        <source>Tomorrow</source>
        <translation>Demain</translation>
    </message>
    <message>
        <source>Day after tomorrow</source>
        <translation>Après-demain</translation>
    </message>
    <message>
        <source>In a week</source>
        <translation>Dans une semaine</translation>
    </message>
    <message>
        <source>In a month</source>
        <translation>Dans un mois</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Maintenant</translation>
    </message>
    <message>
        <source>In 1 hour</source>
        <translation>Dans 1 heure</translation>
    </message>
    <message>
        <source>In 2 hours</source>
        <translation>Dans 2 heures</translation>
    </message>
    <message>
        <source>At 8 o&apos;clock am</source>
        <translation>À 8 heures</translation>
    </message>
    <message>
        <source>At 9 o&apos;clock am</source>
        <translation>À 9 heures</translation>
    </message>
    <message>
        <source>At 10 o&apos;clock am</source>
        <translation>À 10 heures</translation>
    </message>
    <message>
        <source>At midday</source>
        <translation>À midi</translation>
    </message>
    <message>
        <source>At 2 o&apos;clock pm</source>
        <translation>À 14 heures</translation>
    </message>
    <message>
        <source>At 4 o&apos;clock pm</source>
        <translation>À 16 heures</translation>
    </message>
    <message>
        <source>  Time definition :  </source>
        <translation>  Moment de l&apos;alarme :  </translation>
    </message>
    <message>
        <source>&amp;Date :</source>
        <translation>&amp;Date :</translation>
    </message>
    <message>
        <source>Set at :</source>
        <translation>Régler sur :</translation>
    </message>
    <message>
        <source>&amp;Time :</source>
        <translation>&amp;Heure :</translation>
    </message>
    <message>
        <source>&amp;Repeat alarm</source>
        <translation>&amp;Répéter l&apos;alarme</translation>
    </message>
    <message>
        <source>  Options (general for all notes) :  </source>
        <translation>  Options (communes à toutes les notes) :  </translation>
    </message>
    <message>
        <source>Time in &amp;mn between repeat :</source>
        <translation>&amp;Minutes entre deux répétitions :</translation>
    </message>
    <message>
        <source>&amp;Beep</source>
        <translation>&amp;Bip</translation>
    </message>
    <message>
        <source>&amp;Wave file :</source>
        <translation>Fichier &amp;wave :</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Tester</translation>
    </message>
    <message>
        <source>&amp;File :</source>
        <translation>Fi&amp;chier :</translation>
    </message>
    <message>
        <source>  Wave settings :  </source>
        <translation>  Réglages du son :  </translation>
    </message>
    <message>
        <source>  Alarm style :  </source>
        <translation>  Type d&apos;alarme :  </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Annu&amp;ler</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>At 6 o&apos;clock pm</source>
        <translation>À 18 heures</translation>
    </message>
</context>
<context>
    <name>CDlgBgChoice</name>
    <message>
        <source>Background choice</source>
        <translation>Choix du fond</translation>
    </message>
    <message>
        <source>&amp;No background</source>
        <translation>&amp;Pas de fond</translation>
    </message>
    <message>
        <source>Co&amp;lor background</source>
        <translation>Fond &amp;coloré</translation>
    </message>
    <message>
        <source>S&amp;election...</source>
        <translation>&amp;Sélection...</translation>
    </message>
    <message>
        <source>Get default background</source>
        <translation>Prendre le fond par défaut</translation>
    </message>
    <message>
        <source>Use as &amp;default config</source>
        <translation>Utiliser comme config. par &amp;défaut</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
</context>
<context>
    <name>CDlgConfig</name>
    <message>
        <source>Plumtak Configuration</source>
        <translation>Configuration de Plumtak</translation>
    </message>
    <message>
        <source>Activate &amp;attraction</source>
        <translation>Activer l&apos;&amp;attraction</translation>
    </message>
    <message>
        <source>  Attraction :  </source>
        <translation>  Attraction :  </translation>
    </message>
    <message>
        <source>&amp;Horizontal attrac. :</source>
        <translation>Attraction &amp;horizontale :</translation>
    </message>
    <message>
        <source>&amp;Vertical attrac. :</source>
        <translation>Attraction &amp;verticale :</translation>
    </message>
    <message>
        <source>Display the # of notes in active wnd. title bar</source>
        <translation>Afficher le nombre de notes dans la barre de titre de la fenêtre active</translation>
    </message>
    <message>
        <source>  Display option :  </source>
        <translation>  Option d&apos;affichage :  </translation>
    </message>
    <message>
        <source>&amp;Key Alt + ²</source>
        <translation>&amp;Touche Alt + ²</translation>
    </message>
    <message>
        <source>&amp;Icon &apos;Add Note&apos;</source>
        <translation>&amp;Icône &apos;Créer une note&apos;</translation>
    </message>
    <message>
        <source>  Create Note by :  </source>
        <translation>  Créer une note par :  </translation>
    </message>
    <message>
        <source>&amp;Display always in top-most</source>
        <translation>Toujours au &amp;premier plan</translation>
    </message>
    <message>
        <source>&amp;Save the icon position</source>
        <translation>&amp;Sauver la position de l&apos;icône</translation>
    </message>
    <message>
        <source>  Add Note icon :  </source>
        <translation>  Icône &apos;Créer une note&apos; :  </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Annu&amp;ler</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ai&amp;de</translation>
    </message>
    <message>
        <source>Cannot use Alt+² for creating notes : use the icon !</source>
        <translation>Impossible d&apos;utiliser Alt+² pour créer des notes : utilisez l&apos;icône !</translation>
    </message>
    <message>
        <source>Start Plumtak when I &amp;log in</source>
        <translation>Démarrer Plumtak à la &amp;connexion</translation>
    </message>
    <message>
        <source>Desktop &amp;notifications for alarms and arrived notes</source>
        <translation>&amp;Notifications du bureau pour les alarmes et les notes arrivées</translation>
    </message>
    <message>
        <source>  Desktop :  </source>
        <translation>  Bureau :  </translation>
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
        <translation>  Infos sur cette note :  </translation>
    </message>
    <message>
        <source>Author :</source>
        <translation>Auteur :</translation>
    </message>
    <message>
        <source>Path and name :</source>
        <translation>Chemin et nom :</translation>
    </message>
    <message>
        <source>Creation or received time :</source>
        <translation>Créée ou reçue le :</translation>
    </message>
    <message>
        <source>  Program infos :  </source>
        <translation>  Infos sur le programme :  </translation>
    </message>
    <message>
        <source>Name :</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Version :</source>
        <translation>Version :</translation>
    </message>
    <message>
        <source>Date :</source>
        <translation>Date :</translation>
    </message>
    <message>
        <source>The Plumtak developers</source>
        <translation>Les développeurs de Plumtak</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Annu&amp;ler</source>
        <translation>Annu&amp;ler</translation>
    </message>
    <message>
        <source>Plumtak &amp;Help</source>
        <translation>A&amp;ide de Plumtak</translation>
    </message>
    <message>
        <source>1.0 for Linux</source>
        <translation>1.0 pour Linux</translation>
    </message>
</context>
<context>
    <name>CDlgInit</name>
    <message>
        <source>Plumtak initialization...</source>
        <translation>Initialisation de Plumtak...</translation>
    </message>
    <message>
        <source>  Plumtak need these informations :  </source>
        <translation>  Plumtak a besoin de ces informations :  </translation>
    </message>
    <message>
        <source>&amp;Name (short name) :</source>
        <translation>&amp;Nom (nom court) :</translation>
    </message>
    <message>
        <source>&amp;Real name :</source>
        <translation>Nom &amp;réel :</translation>
    </message>
    <message>
        <source>&amp;Shared directory :</source>
        <translation>&amp;Dossier partagé :</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
</context>
<context>
    <name>CDlgMin</name>
    <message>
        <source>Create Note</source>
        <translation>Nouvelle note</translation>
    </message>
</context>
<context>
    <name>CDlgMinAccessible</name>
    <message>
        <source>Asks for a new note</source>
        <translation>Demande une nouvelle note</translation>
    </message>
</context>
<context>
    <name>CDlgNotify</name>
    <message>
        <source>Notifications list</source>
        <translation>Liste des notifications</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
</context>
<context>
    <name>CDlgReceiveConfig</name>
    <message>
        <source>Your configuration</source>
        <translation>Votre configuration</translation>
    </message>
    <message>
        <source>Receive notes &amp;in confidential mode</source>
        <translation>Recevoir les notes en mode &amp;confidentiel</translation>
    </message>
    <message>
        <source>  General :  </source>
        <translation>  Général :  </translation>
    </message>
    <message>
        <source>Your &amp;name :</source>
        <translation>Votre &amp;nom :</translation>
    </message>
    <message>
        <source>&amp;Real name :</source>
        <translation>Nom &amp;réel :</translation>
    </message>
    <message>
        <source>Your cod&amp;e :</source>
        <translation>Votre cod&amp;e :</translation>
    </message>
    <message>
        <source>No comm&amp;unications</source>
        <translation>&amp;Pas de communication</translation>
    </message>
    <message>
        <source>Receive note in a &amp;shared directory : </source>
        <translation>Recevoir les notes dans un &amp;dossier partagé : </translation>
    </message>
    <message>
        <source>Hi&amp;gh</source>
        <translation>&amp;Haute</translation>
    </message>
    <message>
        <source>&amp;Medium</source>
        <translation>&amp;Moyenne</translation>
    </message>
    <message>
        <source>&amp;Low</source>
        <translation>&amp;Basse</translation>
    </message>
    <message>
        <source>  Communication mode :  </source>
        <translation>  Mode de communication :  </translation>
    </message>
    <message>
        <source>&amp;Directory :</source>
        <translation>Dos&amp;sier :</translation>
    </message>
    <message>
        <source>N&amp;one</source>
        <translation>A&amp;ucune</translation>
    </message>
    <message>
        <source>&amp;Bip</source>
        <translation>B&amp;ip</translation>
    </message>
    <message>
        <source>&amp;Wave file :</source>
        <translation>Fichier &amp;wave :</translation>
    </message>
    <message>
        <source>&amp;File :</source>
        <translation>&amp;Fichier :</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Tester</translation>
    </message>
    <message>
        <source>  Alarm when a note arrives :  </source>
        <translation>  Alarme à l&apos;arrivée d&apos;une note :  </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Annu&amp;ler</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source> (another program keeps it locked)</source>
        <translation> (un autre programme le garde verrouillé)</translation>
    </message>
    <message>
        <source>Your name could not be entered in the user list %1%2: nobody can send you notes until it is. Plumtak tries again at its next start.</source>
        <translation>Votre nom n&apos;a pas pu être inscrit dans la liste des utilisateurs %1%2 : personne ne peut vous envoyer de notes tant qu&apos;il n&apos;y est pas. Plumtak réessaiera à son prochain démarrage.</translation>
    </message>
</context>
<context>
    <name>CDlgResume</name>
    <message>
        <source>Note resume...</source>
        <translation>Titre de la note...</translation>
    </message>
    <message>
        <source>&amp;Resume :</source>
        <translation>&amp;Titre :</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel creation</source>
        <translation>&amp;Annuler la création</translation>
    </message>
</context>
<context>
    <name>CDlgSendNote</name>
    <message>
        <source>No mail program is set up on this desktop. Choose one for e-mail links in the desktop&apos;s settings, then try again.</source>
        <translation>Aucun programme de messagerie n&apos;est configuré sur ce bureau. Choisissez-en un pour les liens e-mail dans les paramètres du bureau, puis réessayez.</translation>
    </message>
    <message>
        <source>Send this note to ...</source>
        <translation>Envoyer cette note à ...</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Ajouter...</translation>
    </message>
    <message>
        <source>Infos / &amp;Modify...</source>
        <translation>Infos / &amp;Modifier...</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Rescan list</source>
        <translation>Relire la liste</translation>
    </message>
    <message>
        <source>Send the note by e-mail...</source>
        <translation>Envoyer la note par e-mail...</translation>
    </message>
    <message>
        <source>  &amp;Plumtak users :  </source>
        <translation>  &amp;Utilisateurs de Plumtak :  </translation>
    </message>
    <message>
        <source>Notify when the note is &amp;received</source>
        <translation>Prévenir quand la note est &amp;reçue</translation>
    </message>
    <message>
        <source>N&amp;otify when the note has been read</source>
        <translation>Prévenir quand la note a été &amp;lue</translation>
    </message>
    <message>
        <source>&amp;Keep a local copy</source>
        <translation>&amp;Garder une copie locale</translation>
    </message>
    <message>
        <source>Send in confid&amp;ential mode</source>
        <translation>Envoyer en mode &amp;confidentiel</translation>
    </message>
    <message>
        <source>Display only for</source>
        <translation>Afficher seulement pendant</translation>
    </message>
    <message>
        <source>Send with background</source>
        <translation>Envoyer avec le fond</translation>
    </message>
    <message>
        <source>  &amp;Options :  </source>
        <translation>  &amp;Options :  </translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>secondes</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Envoyer</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>&amp;Your config...</source>
        <translation>&amp;Votre config...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>Are you sure ?</source>
        <translation>Êtes-vous sûr ?</translation>
    </message>
    <message>
        <source>Deleting a note user</source>
        <translation>Suppression d&apos;un utilisateur</translation>
    </message>
    <message>
        <source>Send mail failure !</source>
        <translation>Échec de l&apos;envoi du mail !</translation>
    </message>
</context>
<context>
    <name>CDlgUserParams</name>
    <message>
        <source>User parameters</source>
        <translation>Paramètres de l&apos;utilisateur</translation>
    </message>
    <message>
        <source>  User info :  </source>
        <translation>  Infos sur l&apos;utilisateur :  </translation>
    </message>
    <message>
        <source>&amp;User name :</source>
        <translation>Nom d&apos;&amp;utilisateur :</translation>
    </message>
    <message>
        <source>&amp;Real name :</source>
        <translation>Nom &amp;réel :</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>That user already exists !</source>
        <translation>Cet utilisateur existe déjà !</translation>
    </message>
    <message>
        <source>Error adding user</source>
        <translation>Erreur d&apos;ajout d&apos;utilisateur</translation>
    </message>
</context>
<context>
    <name>CFormatMenu</name>
    <message>
        <source>Formatting</source>
        <translation>Mise en forme</translation>
    </message>
</context>
<context>
    <name>CGetConfidentialCode</name>
    <message>
        <source>Enter your confidential code...</source>
        <translation>Entrez votre code confidentiel...</translation>
    </message>
    <message>
        <source>Your code :</source>
        <translation>Votre code :</translation>
    </message>
    <message>
        <source>(if you have no code, just click on OK)</source>
        <translation>(si vous n&apos;avez pas de code, cliquez simplement sur OK)</translation>
    </message>
    <message>
        <source>This code is wrong: type it again or cancel.</source>
        <translation>Ce code est faux : tapez-le à nouveau ou annulez.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>another program</source>
        <translation>un autre programme</translation>
    </message>
    <message>
        <source>The settings store %1 is busy: %2 holds it and did not let go within a few seconds. Close it, then start Plumtak again. Plumtak stop !</source>
        <translation>Le fichier des réglages %1 est occupé : %2 le tient et ne l&apos;a pas libéré en quelques secondes. Fermez-le, puis relancez Plumtak. Plumtak s&apos;arrête !</translation>
    </message>
    <message>
        <source>Open registry failed. Plumtak stop !</source>
        <translation>L&apos;ouverture du registre a échoué. Plumtak s&apos;arrête !</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <translation>raison inconnue</translation>
    </message>
    <message>
        <source>The settings store was damaged (%1) and could not be used. It is kept as %2, and a new one was made.

%3 notes were recovered from their text files in %4, at the default place and with the default background; your name, your settings and the notes&apos; alarms have to be given again.</source>
        <translation>Le fichier des réglages était endommagé (%1) et n&apos;a pas pu servir. Il est conservé sous %2, et un nouveau a été créé.

%3 notes ont été récupérées depuis leurs fichiers texte dans %4, à la place par défaut et avec le fond par défaut ; votre nom, vos réglages et les alarmes des notes sont à redonner.</translation>
    </message>
    <message>
        <source>The settings store %1 is damaged (%2). The notes&apos; texts are still saved in their files, but their places and settings may not be. At the next start Plumtak keeps the damaged file aside and recovers the notes from their texts.</source>
        <translation>Le fichier des réglages %1 est endommagé (%2). Les textes des notes sont toujours enregistrés dans leurs fichiers, mais leurs places et réglages peut-être pas. Au prochain démarrage, Plumtak met le fichier endommagé de côté et récupère les notes depuis leurs textes.</translation>
    </message>
    <message>
        <source>CMainWindow::OnTimer : note creation failed</source>
        <translation>CMainWindow::OnTimer : échec de la création de la note</translation>
    </message>
    <message>
        <source>The exchange file %1 cannot be written. The notes that arrived are kept among your notes, but their entries stay in that file; they are not taken in again.</source>
        <translation>Le fichier d&apos;échange %1 ne peut pas être écrit. Les notes arrivées sont gardées parmi vos notes, mais leurs entrées restent dans ce fichier ; elles ne sont pas reprises une seconde fois.</translation>
    </message>
    <message>
        <source>A note sent to you could not be read whole: its entry in %1 was cut while it was written. It is left there for its sender to send again.

What can be read of it: %2</source>
        <translation>Une note qui vous a été envoyée n&apos;a pas pu être lue en entier : son entrée dans %1 a été coupée pendant son écriture. Elle y est laissée pour que son expéditeur l&apos;envoie à nouveau.

Ce qu&apos;on peut en lire : %2</translation>
    </message>
    <message>
        <source>

Its text waits in %1.</source>
        <translation>

Son texte attend dans %1.</translation>
    </message>
</context>
<context>
    <name>CNoteFindModel</name>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Last change</source>
        <translation>Modifiée le</translation>
    </message>
</context>
<context>
    <name>CNoteIndex</name>
    <message>
        <source>reduced</source>
        <translation>réduite</translation>
    </message>
    <message>
        <source>locked</source>
        <translation>verrouillée</translation>
    </message>
    <message>
        <source>alarm</source>
        <translation>alarme</translation>
    </message>
    <message>
        <source>alarm %1</source>
        <translation>alarme %1</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>de %1</translation>
    </message>
</context>
<context>
    <name>CNoteNotices</name>
    <message>
        <source>A note</source>
        <translation>Une note</translation>
    </message>
    <message>
        <source>Alarm at %1</source>
        <translation>Alarme à %1</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>De %1</translation>
    </message>
    <message>
        <source> and others</source>
        <translation> et d&apos;autres</translation>
    </message>
    <message>
        <source>%1 notes arrived</source>
        <translation>%1 notes arrivées</translation>
    </message>
</context>
<context>
    <name>CNoteRecord</name>
    <message>
        <source>its place and settings could not be written to the settings store</source>
        <translation>sa place et ses réglages n&apos;ont pas pu être écrits dans le fichier des réglages</translation>
    </message>
</context>
<context>
    <name>CNoteSender</name>
    <message>
        <source>&quot;%1&quot; is not a valid user name.</source>
        <translation>&quot;%1&quot; n&apos;est pas un nom d&apos;utilisateur valide.</translation>
    </message>
    <message>
        <source>The note file for %1 could not be written in %2.</source>
        <translation>Le fichier de note pour %1 n&apos;a pas pu être écrit dans %2.</translation>
    </message>
    <message>
        <source>The note could not be entered in the exchange file of %1 in %2.</source>
        <translation>La note n&apos;a pas pu être inscrite dans le fichier d&apos;échange de %1 dans %2.</translation>
    </message>
</context>
<context>
    <name>CNotesApp</name>
    <message>
        <source>Plumtak is running already but does not answer (%1).</source>
        <translation>Plumtak tourne déjà mais ne répond pas (%1).</translation>
    </message>
    <message>
        <source>Plumtak cannot open the channel through which other starts reach it (%1). Plumtak stop !</source>
        <translation>Plumtak ne peut pas ouvrir le canal par lequel les autres lancements le joignent (%1). Plumtak s&apos;arrête !</translation>
    </message>
</context>
<context>
    <name>CRegistry</name>
    <message>
        <source>no path is given</source>
        <translation>aucun chemin n&apos;est donné</translation>
    </message>
    <message>
        <source>it cannot be created (%1)</source>
        <translation>il ne peut pas être créé (%1)</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>il ne peut pas être écrit</translation>
    </message>
    <message>
        <source>its integrity check failed</source>
        <translation>sa vérification d&apos;intégrité a échoué</translation>
    </message>
    <message>
        <source>it is a database of another program, or of another version</source>
        <translation>c&apos;est une base de données d&apos;un autre programme, ou d&apos;une autre version</translation>
    </message>
</context>
<context>
    <name>CRtfEdit</name>
    <message>
        <source>the text is larger than %1 MiB of rich text, the most a note file holds</source>
        <translation>le texte dépasse %1 Mio de texte enrichi, le maximum que contient un fichier de note</translation>
    </message>
    <message>
        <source>The text could not be saved in %1: %2.</source>
        <translation>Le texte n&apos;a pas pu être enregistré dans %1 : %2.</translation>
    </message>
    <message>
        <source>The text file %1 cannot be read: %2.</source>
        <translation>Le fichier texte %1 ne peut pas être lu : %2.</translation>
    </message>
    <message>
        <source>(Untitled)</source>
        <translation>(Sans titre)</translation>
    </message>
</context>
<context>
    <name>CSettings</name>
    <message>
        <source>Register infos failed !</source>
        <translation>L&apos;enregistrement des infos a échoué !</translation>
    </message>
</context>
<context>
    <name>CSharedFolder</name>
    <message>
        <source>The shared folder %1 is on a %2 file system, whose file locks do not reach the other machines that use the folder: notes sent from two machines at the same moment could be lost or cut off there. Use a shared folder on NFS with locking, SMB/CIFS with byte-range locks, or a local folder (see the README). To use this folder anyway, set the environment variable %3=1.</source>
        <translation>Le dossier partagé %1 est sur un système de fichiers %2, dont les verrous de fichiers n&apos;atteignent pas les autres machines qui utilisent le dossier : des notes envoyées depuis deux machines au même moment pourraient y être perdues ou coupées. Utilisez un dossier partagé sur NFS avec verrouillage, SMB/CIFS avec verrous de plages d&apos;octets, ou un dossier local (voir le README). Pour utiliser ce dossier malgré tout, mettez la variable d&apos;environnement %3=1.</translation>
    </message>
    <message>
        <source>%1 (mounted with %2)</source>
        <translation>%1 (monté avec %2)</translation>
    </message>
</context>
<context>
    <name>CSingleInstance</name>
    <message>
        <source>neither XDG_RUNTIME_DIR nor HOME names a folder for it</source>
        <translation>ni XDG_RUNTIME_DIR ni HOME ne désignent un dossier pour lui</translation>
    </message>
    <message>
        <source> is not a private folder of this user</source>
        <translation> n&apos;est pas un dossier privé de cet utilisateur</translation>
    </message>
    <message>
        <source> is too long a path for a local socket (at most %1 bytes with the socket&apos;s name)</source>
        <translation> est un chemin trop long pour un socket local (au plus %1 octets avec le nom du socket)</translation>
    </message>
    <message>
        <source> is not a file of this user</source>
        <translation> n&apos;est pas un fichier de cet utilisateur</translation>
    </message>
    <message>
        <source>the running copy did not answer</source>
        <translation>la copie en cours n&apos;a pas répondu</translation>
    </message>
    <message>
        <source>a copy holds %1, but none answers at %2</source>
        <translation>une copie tient %1, mais aucune ne répond à %2</translation>
    </message>
    <message>
        <source>the channel is open already</source>
        <translation>le canal est déjà ouvert</translation>
    </message>
    <message>
        <source>another copy runs</source>
        <translation>une autre copie tourne</translation>
    </message>
    <message>
        <source> is in the way</source>
        <translation> est dans le chemin</translation>
    </message>
</context>
<context>
    <name>CTrayMenu</name>
    <message>
        <source>&amp;New note</source>
        <translation>&amp;Nouvelle note</translation>
    </message>
    <message>
        <source>&amp;Show all notes</source>
        <translation>&amp;Afficher toutes les notes</translation>
    </message>
    <message>
        <source>&amp;Find a note...</source>
        <translation>&amp;Rechercher une note...</translation>
    </message>
    <message>
        <source>&amp;Export all notes...</source>
        <translation>&amp;Exporter toutes les notes...</translation>
    </message>
    <message>
        <source>&amp;Configuration...</source>
        <translation>C&amp;onfiguration...</translation>
    </message>
    <message>
        <source>&amp;Your configuration...</source>
        <translation>&amp;Votre configuration...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
</context>
<context>
    <name>CWndFind</name>
    <message>
        <source>Find a note</source>
        <translation>Rechercher une note</translation>
    </message>
    <message>
        <source>Title or text</source>
        <translation>Titre ou texte</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Rechercher :</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>Notes trouvées</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Afficher</translation>
    </message>
    <message>
        <source>Show &amp;enlarged</source>
        <translation>Afficher en &amp;grand</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>CWndNote</name>
    <message>
        <source>its text file could not be read and is kept as it is</source>
        <translation>son fichier texte n&apos;a pas pu être lu et est gardé tel quel</translation>
    </message>
    <message>
        <source>This note could not be saved among your notes. It stays in the shared folder and arrives again at the next start.</source>
        <translation>Cette note n&apos;a pas pu être enregistrée parmi vos notes. Elle reste dans le dossier partagé et arrivera à nouveau au prochain démarrage.</translation>
    </message>
    <message>
        <source>It was left alone: the note starts empty, and its text cannot be saved until that file is removed.</source>
        <translation>Il a été laissé tel quel : la note commence vide, et son texte ne peut pas être enregistré tant que ce fichier n&apos;est pas retiré.</translation>
    </message>
    <message>
        <source>It could not be moved aside and stays as it is: the note starts empty, and its text is not saved over that file.</source>
        <translation>Il n&apos;a pas pu être mis de côté et reste tel quel : la note commence vide, et son texte n&apos;est pas enregistré par-dessus ce fichier.</translation>
    </message>
    <message>
        <source>The file was kept as %1; the note starts empty.</source>
        <translation>Le fichier a été gardé sous %1 ; la note commence vide.</translation>
    </message>
    <message>
        <source>The note &quot;%1&quot; could not be saved: %2.

What was saved before is kept. Plumtak tries again at the next save.</source>
        <translation>La note &quot;%1&quot; n&apos;a pas pu être enregistrée : %2.

Ce qui avait été enregistré avant est gardé. Plumtak réessaiera au prochain enregistrement.</translation>
    </message>
</context>
<context>
    <name>CWndNoteAccessible</name>
    <message>
        <source>New note</source>
        <translation>Nouvelle note</translation>
    </message>
    <message>
        <source>Change the title</source>
        <translation>Changer le titre</translation>
    </message>
    <message>
        <source>Select the background</source>
        <translation>Choisir le fond</translation>
    </message>
    <message>
        <source>Show or hide the notifications</source>
        <translation>Afficher ou masquer les notifications</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Stop Plumtak</source>
        <translation>Arrêter Plumtak</translation>
    </message>
    <message>
        <source>reduced</source>
        <translation>réduite</translation>
    </message>
    <message>
        <source>locked</source>
        <translation>verrouillée</translation>
    </message>
    <message>
        <source>done</source>
        <translation>faite</translation>
    </message>
    <message>
        <source>alarm on</source>
        <translation>alarme activée</translation>
    </message>
    <message>
        <source>Asks for a new title</source>
        <translation>Demande un nouveau titre</translation>
    </message>
    <message>
        <source>Opens the background dialog</source>
        <translation>Ouvre le dialogue du fond</translation>
    </message>
</context>
<context>
    <name>CWndOutline</name>
    <message>
        <source>Outline</source>
        <translation>Contour</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>display this help and exit</source>
        <translation>afficher cette aide et quitter</translation>
    </message>
    <message>
        <source>output version information and exit</source>
        <translation>afficher les informations de version et quitter</translation>
    </message>
    <message>
        <source>send a new note to these users of the shared folder</source>
        <translation>envoyer une nouvelle note à ces utilisateurs</translation>
    </message>
    <message>
        <source>the note&apos;s title</source>
        <translation>le titre de la note</translation>
    </message>
    <message>
        <source>the note&apos;s text</source>
        <translation>le texte de la note</translation>
    </message>
    <message>
        <source>the note&apos;s text and formats, from an RTF file</source>
        <translation>texte et mise en forme de la note, d&apos;un fichier RTF</translation>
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
        <translation>Utilisation : %1 [OPTION]... [FICHIER]...
  ou :  %1 --send NAME[,NAME...] --title TITLE (--text TEXT | --rtf FILE)
Des notes autocollantes sur votre bureau, partagées avec vos collègues.

Sans option, démarre Plumtak, ou demande une nouvelle note à la copie qui
tourne déjà. FICHIER, un fichier de note que le bureau passe à l&apos;ouverture,
est accepté et n&apos;est pas lu.

Options :
%2
Envoi depuis des scripts, sans fenêtre et sans déranger une copie en cours
(code de sortie 0 envoyé, 1 non envoyé à chaque utilisateur,
2 une erreur dans les options) :
%3
Les options propres à Qt, comme -platform NAME ou -display DISPLAY, vont à Qt.
Voir plumtak(1) pour les fichiers et l&apos;environnement qu&apos;il utilise.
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
Copyright (C) 2026 les développeurs de Plumtak
Licence GPL-3.0-or-later : GNU GPL version 3 ou ultérieure &lt;https://gnu.org/licenses/gpl.html&gt;.
Ceci est un logiciel libre : vous êtes libre de le modifier et de le redistribuer.
Il n&apos;y a AUCUNE GARANTIE, dans les limites permises par la loi.
</translation>
    </message>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos; for more information.
</source>
        <translation>%1 : %2
Essayez « %1 --help » pour plus d&apos;informations.
</translation>
    </message>
    <message>
        <source>open the window that finds a note, TEXT in its field</source>
        <translation>ouvrir la fenêtre qui trouve une note, TEXT dans son champ</translation>
    </message>
    <message>
        <source>write every note into the new folder DIR and exit</source>
        <translation>écrire toutes les notes dans le nouveau dossier DIR et quitter</translation>
    </message>
    <message>
        <source>read the notes of an export in DIR back as new notes and exit</source>
        <translation>relire les notes d&apos;un export dans DIR comme nouvelles notes et quitter</translation>
    </message>
    <message>
        <source>Give only one of --find, --export and --import.</source>
        <translation>Donnez une seule des options --find, --export et --import.</translation>
    </message>
    <message>
        <source>--%1 is given twice.</source>
        <translation>--%1 est donné deux fois.</translation>
    </message>
    <message>
        <source>--%1 needs a folder.</source>
        <translation>--%1 demande un dossier.</translation>
    </message>
    <message>
        <source>The text of --find may have at most %1 characters.</source>
        <translation>Le texte de --find peut avoir au plus %1 caractères.</translation>
    </message>
</context>
<context>
    <name>DlgControls</name>
    <message>
        <source>

No note can be sent or received through it until this is put right. Keep this shared directory all the same ?</source>
        <translation>

Aucune note ne peut être envoyée ni reçue par lui tant que ce n&apos;est pas corrigé. Garder quand même ce dossier partagé ?</translation>
    </message>
</context>
<context>
    <name>FontDialog</name>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Marron</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Bleu marine</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Sarcelle</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Argent</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Citron vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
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
        <translation>Blanc</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Bold Italic</source>
        <translation>Gras italique</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Souligné</translation>
    </message>
    <message>
        <source>Stri&amp;keout</source>
        <translation>&amp;Barré</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisée</translation>
    </message>
    <message>
        <source>&amp;Font:</source>
        <translation>&amp;Police :</translation>
    </message>
    <message>
        <source>Font st&amp;yle:</source>
        <translation>St&amp;yle :</translation>
    </message>
    <message>
        <source>&amp;Size:</source>
        <translation>&amp;Taille :</translation>
    </message>
    <message>
        <source>Effects:</source>
        <translation>Effets :</translation>
    </message>
    <message>
        <source>&amp;Color:</source>
        <translation>&amp;Couleur :</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source> Help</source>
        <translation> Aide</translation>
    </message>
</context>
<context>
    <name>NoteExport</name>
    <message>
        <source>it is a link</source>
        <translation>c&apos;est un lien</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>il dépasse %1 octets</translation>
    </message>
    <message>
        <source>%1 exists already; give a new folder.</source>
        <translation>%1 existe déjà ; donnez un nouveau dossier.</translation>
    </message>
    <message>
        <source>%1/%2 is not the index of a Plumtak export.</source>
        <translation>%1/%2 n&apos;est pas l&apos;index d&apos;un export de Plumtak.</translation>
    </message>
    <message>
        <source>%1/%2 comes from a newer Plumtak (format %3).</source>
        <translation>%1/%2 vient d&apos;un Plumtak plus récent (format %3).</translation>
    </message>
    <message>
        <source>Only the first %1 of the %2 notes of the index are read.</source>
        <translation>Seules les %1 premières des %2 notes de l&apos;index sont lues.</translation>
    </message>
    <message>
        <source>Note %1 of the index</source>
        <translation>La note %1 de l&apos;index</translation>
    </message>
    <message>
        <source>%1: its file name is not a plain name in the folder.</source>
        <translation>%1 : son nom de fichier n&apos;est pas un simple nom dans le dossier.</translation>
    </message>
    <message>
        <source>%1: %2 is named twice.</source>
        <translation>%1 : %2 est nommé deux fois.</translation>
    </message>
    <message>
        <source>%1 (%2): it is not RTF.</source>
        <translation>%1 (%2) : ce n&apos;est pas du RTF.</translation>
    </message>
    <message>
        <source>%1 (%2): every note number is taken.</source>
        <translation>%1 (%2) : tous les numéros de note sont pris.</translation>
    </message>
    <message>
        <source>%1 notes were exported into %2.</source>
        <translation>%1 notes ont été exportées dans %2.</translation>
    </message>
    <message>
        <source>%1 locked notes were left out: the personal code was not given.</source>
        <translation>%1 notes verrouillées ont été laissées de côté : le code personnel n&apos;a pas été donné.</translation>
    </message>
    <message>
        <source>Not written:</source>
        <translation>Non écrits :</translation>
    </message>
    <message>
        <source>Nothing was imported: %1</source>
        <translation>Rien n&apos;a été importé : %1</translation>
    </message>
    <message>
        <source>%1 notes were imported from %2.</source>
        <translation>%1 notes ont été importées depuis %2.</translation>
    </message>
    <message>
        <source>%1 notes were passed over: a note with the same title and text is there already.</source>
        <translation>%1 notes ont été passées : une note avec le même titre et le même texte existe déjà.</translation>
    </message>
    <message>
        <source>Refused:</source>
        <translation>Refusées :</translation>
    </message>
    <message>
        <source>plumtak: Plumtak has not been set up for this user yet: start it once.</source>
        <translation>plumtak : Plumtak n&apos;a pas encore été configuré pour cet utilisateur : lancez-le une fois.</translation>
    </message>
    <message>
        <source>plumtak: The settings in %1 cannot be opened.</source>
        <translation>plumtak : Les réglages dans %1 ne peuvent pas être ouverts.</translation>
    </message>
    <message>
        <source>Personal code for the %1 locked notes (empty leaves them out): </source>
        <translation>Code personnel pour les %1 notes verrouillées (vide les laisse de côté) : </translation>
    </message>
    <message>
        <source>plumtak: That is not your personal code.</source>
        <translation>plumtak : Ce n&apos;est pas votre code personnel.</translation>
    </message>
</context>
<context>
    <name>NoteTextFile</name>
    <message>
        <source>Error in CRtfEdit::SaveDestin (1)</source>
        <translation>Erreur dans CRtfEdit::SaveDestin (1)</translation>
    </message>
    <message>
        <source>Error in CRtfEdit::VerifyDestin (1)</source>
        <translation>Erreur dans CRtfEdit::VerifyDestin (1)</translation>
    </message>
    <message>
        <source>Error in CRtfEdit::VerifyDestin (2)</source>
        <translation>Erreur dans CRtfEdit::VerifyDestin (2)</translation>
    </message>
    <message>
        <source>Error in CRtfEdit::VerifyDestin (3)</source>
        <translation>Erreur dans CRtfEdit::VerifyDestin (3)</translation>
    </message>
    <message>
        <source>Error in CRtfEdit::LoadText (1)</source>
        <translation>Erreur dans CRtfEdit::LoadText (1)</translation>
    </message>
    <message>
        <source>Error in CRtfEdit::LoadText (2)</source>
        <translation>Erreur dans CRtfEdit::LoadText (2)</translation>
    </message>
</context>
<context>
    <name>Paths</name>
    <message>
        <source>Plumtak needs the HOME environment variable, the folder where your settings and notes are kept, and it is not set to a folder.</source>
        <translation>Plumtak a besoin de la variable d&apos;environnement HOME, le dossier où sont gardés vos réglages et vos notes, et elle ne désigne pas un dossier.</translation>
    </message>
</context>
<context>
    <name>PrivateFile</name>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n&apos;existe pas</translation>
    </message>
    <message>
        <source>it is not a regular file (a link, a folder or a device)</source>
        <translation>ce n&apos;est pas un fichier ordinaire (un lien, un dossier ou un périphérique)</translation>
    </message>
    <message>
        <source>the text could not be written</source>
        <translation>le texte n&apos;a pas pu être écrit</translation>
    </message>
</context>
<context>
    <name>RtfReader</name>
    <message>
        <source>RTF groups nested deeper than %1</source>
        <translation>groupes RTF imbriqués plus profondément que %1</translation>
    </message>
    <message>
        <source>No document to read into</source>
        <translation>Aucun document où lire</translation>
    </message>
    <message>
        <source>RTF text larger than %1 bytes</source>
        <translation>texte RTF de plus de %1 octets</translation>
    </message>
    <message>
        <source>Not an RTF text</source>
        <translation>Pas un texte RTF</translation>
    </message>
</context>
<context>
    <name>SendCommand</name>
    <message>
        <source>The file %1 cannot be read.</source>
        <translation>Le fichier %1 ne peut pas être lu.</translation>
    </message>
    <message>
        <source>The file %1 is not a readable RTF text%2</source>
        <translation>Le fichier %1 n&apos;est pas un texte RTF lisible%2</translation>
    </message>
    <message>
        <source>Plumtak has not been set up for this user yet: start it once and give your name and shared folder.</source>
        <translation>Plumtak n&apos;a pas encore été configuré pour cet utilisateur : lancez-le une fois et donnez votre nom et le dossier partagé.</translation>
    </message>
    <message>
        <source>The settings in %1 cannot be opened.</source>
        <translation>Les réglages dans %1 ne peuvent pas être ouverts.</translation>
    </message>
    <message>
        <source>Receiving notes in a shared folder is not configured, so no note can be sent.</source>
        <translation>La réception des notes dans un dossier partagé n&apos;est pas configurée, aucune note ne peut donc être envoyée.</translation>
    </message>
    <message>
        <source>%1 is not a known user of the shared folder %2.</source>
        <translation>%1 n&apos;est pas un utilisateur connu du dossier partagé %2.</translation>
    </message>
    <message>
        <source>The file %1 stayed locked by another program for %2 seconds, so the note was not sent to %3.</source>
        <translation>Le fichier %1 est resté verrouillé par un autre programme pendant %2 secondes, la note n&apos;a donc pas été envoyée à %3.</translation>
    </message>
    <message>
        <source>Unknown option %1 with --send.</source>
        <translation>Option %1 inconnue avec --send.</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 demande une valeur.</translation>
    </message>
    <message>
        <source>%1 is given twice.</source>
        <translation>%1 est donné deux fois.</translation>
    </message>
    <message>
        <source>--send needs --title and one of --text or --rtf.</source>
        <translation>--send demande --title et l&apos;une des options --text ou --rtf.</translation>
    </message>
    <message>
        <source>Give exactly one of --text and --rtf.</source>
        <translation>Donnez exactement une des options --text et --rtf.</translation>
    </message>
    <message>
        <source>An empty user name in --send.</source>
        <translation>Un nom d&apos;utilisateur vide dans --send.</translation>
    </message>
    <message>
        <source>The title may have at most %1 characters.</source>
        <translation>Le titre peut avoir au plus %1 caractères.</translation>
    </message>
</context>
<context>
    <name>SharedFiles</name>
    <message>
        <source>No shared folder is configured.</source>
        <translation>Aucun dossier partagé n&apos;est configuré.</translation>
    </message>
    <message>
        <source>The shared folder %1 does not exist.</source>
        <translation>Le dossier partagé %1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>The shared folder %1 cannot be read by you: its files cannot be listed or opened. Ask for its group to be yours.</source>
        <translation>Vous ne pouvez pas lire le dossier partagé %1 : ses fichiers ne peuvent être ni listés ni ouverts. Demandez à faire partie de son groupe.</translation>
    </message>
    <message>
        <source>The shared folder %1 cannot be written: files cannot be created there.</source>
        <translation>Le dossier partagé %1 ne peut pas être écrit : aucun fichier ne peut y être créé.</translation>
    </message>
    <message>
        <source>The shared folder %1 has the sticky bit set, so users cannot update each other&apos;s files there. Remove it (chmod -t).</source>
        <translation>Le dossier partagé %1 a le sticky bit, les utilisateurs ne peuvent donc pas y mettre à jour les fichiers des autres. Retirez-le (chmod -t).</translation>
    </message>
    <message>
        <source>The file system of the shared folder %1 refuses file locks, so notes could be lost there. Mount it with lock support.</source>
        <translation>Le système de fichiers du dossier partagé %1 refuse les verrous de fichiers, des notes pourraient donc y être perdues. Montez-le avec la prise en charge des verrous.</translation>
    </message>
    <message>
        <source>The file system of the shared folder %1 keeps its file locks on this machine, so notes sent from several machines at once could be lost there.</source>
        <translation>Le système de fichiers du dossier partagé %1 garde ses verrous de fichiers sur cette machine, des notes envoyées depuis plusieurs machines à la fois pourraient donc y être perdues.</translation>
    </message>
</context>
<context>
    <name>ShellRegistration</name>
    <message>
        <source>Failed to register (2) !</source>
        <translation>Échec de l&apos;enregistrement (2) !</translation>
    </message>
    <message>
        <source>Failed to register (3) !</source>
        <translation>Échec de l&apos;enregistrement (3) !</translation>
    </message>
    <message>
        <source>Failed to register (4) !</source>
        <translation>Échec de l&apos;enregistrement (4) !</translation>
    </message>
    <message>
        <source>Failed to register (5) !</source>
        <translation>Échec de l&apos;enregistrement (5) !</translation>
    </message>
    <message>
        <source>Failed to register (6) !</source>
        <translation>Échec de l&apos;enregistrement (6) !</translation>
    </message>
    <message>
        <source>Failed to register (7) !</source>
        <translation>Échec de l&apos;enregistrement (7) !</translation>
    </message>
</context>
<context>
    <name>ShortName</name>
    <message>
        <source>This version doesn&apos;t accept the names &quot;.&quot; and &quot;..&quot; in that field: your name is the name of your file in the shared directory, and these name folders.</source>
        <translation>Cette version n&apos;accepte pas les noms &quot;.&quot; et &quot;..&quot; dans ce champ : votre nom est celui de votre fichier dans le dossier partagé, et ces noms désignent des dossiers.</translation>
    </message>
    <message>
        <source>This version doesn&apos;t accept &quot;/&quot; in that field: your name is the name of your file in the shared directory, and &quot;/&quot; would put that file into a folder.</source>
        <translation>Cette version n&apos;accepte pas &quot;/&quot; dans ce champ : votre nom est celui de votre fichier dans le dossier partagé, et &quot;/&quot; placerait ce fichier dans un dossier.</translation>
    </message>
    <message>
        <source>This version doesn&apos;t accept &quot;\&quot; or control characters in that field: your name is the name of your file in the shared directory.</source>
        <translation>Cette version n&apos;accepte pas &quot;\&quot; ni les caractères de contrôle dans ce champ : votre nom est celui de votre fichier dans le dossier partagé.</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Gras</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Italique</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Souligné</translation>
    </message>
    <message>
        <source>&amp;Strike</source>
        <translation>&amp;Barré</translation>
    </message>
    <message>
        <source>Use defaul&amp;t Font</source>
        <translation>Utiliser la police par défau&amp;t</translation>
    </message>
    <message>
        <source>Ce&amp;ntered</source>
        <translation>&amp;Centré</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>&amp;Police...</translation>
    </message>
    <message>
        <source>Selected Font --&gt; &amp;Default font</source>
        <translation>Police choisie --&gt; police par &amp;défaut</translation>
    </message>
    <message>
        <source>&amp;Load rtf text...</source>
        <translation>Charger un texte &amp;rtf...</translation>
    </message>
    <message>
        <source>S&amp;ave text in rtf...</source>
        <translation>Enregistrer le te&amp;xte en rtf...</translation>
    </message>
    <message>
        <source>&amp;Print text...</source>
        <translation>I&amp;mprimer le texte...</translation>
    </message>
    <message>
        <source>Select back&amp;ground...</source>
        <translation>Choisir le &amp;fond...</translation>
    </message>
    <message>
        <source>Text c&amp;olor</source>
        <translation>C&amp;ouleur du texte</translation>
    </message>
    <message>
        <source>Bull&amp;et</source>
        <translation>P&amp;uce</translation>
    </message>
    <message>
        <source>This operation replace your user list by the one in the shared directory. Some users can&apos;t be found immediately. Do you want to continue ?</source>
        <translation>Cette opération remplace votre liste d&apos;utilisateurs par celle du dossier partagé. Certains utilisateurs peuvent ne pas être trouvés tout de suite. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source> has received : </source>
        <translation> a reçu : </translation>
    </message>
    <message>
        <source> has read :</source>
        <translation> a lu :</translation>
    </message>
    <message>
        <source>note without resume.</source>
        <translation>note sans titre.</translation>
    </message>
    <message>
        <source>Click here to notify sender</source>
        <translation>Prévenir l&apos;expéditeur</translation>
    </message>
    <message>
        <source>Plumtak can crash if all dialog boxes are not closed. Do you want to continue ?</source>
        <translation>Plumtak peut planter si toutes les boîtes de dialogue ne sont pas fermées. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Stop Plumtak ?</source>
        <translation>Arrêter Plumtak ?</translation>
    </message>
    <message>
        <source>Delete this note ?</source>
        <translation>Supprimer cette note ?</translation>
    </message>
    <message>
        <source>Can&apos;t display more than one of this dialog box at the same time.</source>
        <translation>Impossible d&apos;afficher plus d&apos;une fois cette boîte de dialogue en même temps.</translation>
    </message>
    <message>
        <source>This version doesn&apos;t accept commas in that field.</source>
        <translation>Cette version n&apos;accepte pas de virgules dans ce champ.</translation>
    </message>
    <message>
        <source>This message is comming from an unknown user. Do you want to update your user list ?</source>
        <translation>Ce message vient d&apos;un utilisateur inconnu. Voulez-vous mettre à jour votre liste d&apos;utilisateurs ?</translation>
    </message>
    <message>
        <source>That user has not been found.</source>
        <translation>Cet utilisateur n&apos;a pas été trouvé.</translation>
    </message>
    <message>
        <source>Sound files (*.wav)|*.wav||</source>
        <translation>Fichiers son (*.wav)|*.wav||</translation>
    </message>
    <message>
        <source>Rich text files (*.rtf)|*.rtf||</source>
        <translation>Fichiers texte enrichi (*.rtf)|*.rtf||</translation>
    </message>
    <message>
        <source>Some important parameters are missing to Plumtak. It can run abnormaly until ther are entered.</source>
        <translation>Il manque à Plumtak des paramètres importants. Il peut fonctionner anormalement tant qu&apos;ils ne sont pas saisis.</translation>
    </message>
    <message>
        <source>Pease enter this parameter !</source>
        <translation>Veuillez saisir ce paramètre !</translation>
    </message>
    <message>
        <source>You haven&apos;t filled the shared directory, so Plumtak is not configured for net. If you change your mind, enter this parameter in the &apos;Your config.&apos; dialog.</source>
        <translation>Vous n&apos;avez pas rempli le dossier partagé, Plumtak n&apos;est donc pas configuré pour le réseau. Si vous changez d&apos;avis, saisissez ce paramètre dans la boîte &apos;Votre config.&apos;.</translation>
    </message>
    <message>
        <source>This version doesn&apos;t accept commas, spaces and tabulations in that field.</source>
        <translation>Cette version n&apos;accepte pas de virgules, d&apos;espaces ni de tabulations dans ce champ.</translation>
    </message>
    <message>
        <source>You are not allowed to read this note !</source>
        <translation>Vous n&apos;êtes pas autorisé à lire cette note !</translation>
    </message>
    <message>
        <source>The date is not valid !</source>
        <translation>La date n&apos;est pas valide !</translation>
    </message>
    <message>
        <source>The time is not valid !</source>
        <translation>L&apos;heure n&apos;est pas valide !</translation>
    </message>
    <message>
        <source>The repeat time must set between 1 and 6 minutes.</source>
        <translation>Le délai de répétition doit être compris entre 1 et 6 minutes.</translation>
    </message>
    <message>
        <source>The time for temporary note must be set between 1 and 60 seconds.</source>
        <translation>La durée d&apos;une note temporaire doit être comprise entre 1 et 60 secondes.</translation>
    </message>
    <message>
        <source>The attraction must be set between 1 and 2000 pixels.</source>
        <translation>L&apos;attraction doit être comprise entre 1 et 2000 pixels.</translation>
    </message>
    <message>
        <source>Error while searching or loading the file RICHED(32).DLL. Make sure this file is in your Plumtak directory or in your Windows\System directory.</source>
        <translation>Erreur lors de la recherche ou du chargement du fichier RICHED(32).DLL. Vérifiez que ce fichier se trouve dans votre dossier Plumtak ou dans votre dossier Windows\System.</translation>
    </message>
    <message>
        <source>Double-click to create a new note</source>
        <translation>Double-cliquez pour créer une nouvelle note</translation>
    </message>
    <message>
        <source>Click on the button to continue...</source>
        <translation>Cliquez ici pour continuer...</translation>
    </message>
    <message>
        <source>Message from a Plumtak user :<byte value="xd"/>
<byte value="xd"/>
</source>
        <translation>Message d&apos;un utilisateur de Plumtak :<byte value="xd"/>
<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>The text could not be printed: no printer could take it.</source>
        <translation>Le texte n&apos;a pas pu être imprimé : aucune imprimante n&apos;a pu le prendre.</translation>
    </message>
</context>
</TS>
