<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>TFindDialog</name>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Rechercher :</translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation>&amp;Mot entier uniquement</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>Respecter la &amp;casse</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Sens</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>Vers le &amp;haut</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>Vers le &amp;bas</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TOptionsPageAppearance</name>
    <message>
        <source>Change font...</source>
        <translation>Changer la police...</translation>
    </message>
    <message>
        <source>Text background color</source>
        <translation>Couleur de fond du texte</translation>
    </message>
    <message>
        <source>Text color</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Spoken word background</source>
        <translation>Fond du mot prononcé</translation>
    </message>
    <message>
        <source>Url color</source>
        <translation>Couleur des adresses web</translation>
    </message>
    <message>
        <source>Email color</source>
        <translation>Couleur des adresses e-mail</translation>
    </message>
    <message>
        <source>Panels background color</source>
        <translation>Couleur de fond des panneaux</translation>
    </message>
    <message>
        <source>The preview shows the reader&apos;s text with these colors and this font. They take effect when you press OK.</source>
        <translation>L&apos;aperçu montre le texte du lecteur avec ces couleurs et cette police. Elles prennent effet quand vous appuyez sur OK.</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Personnalisée</translation>
    </message>
    <message>
        <source>This is how your text will </source>
        <translation>Voici comment votre texte va </translation>
    </message>
    <message>
        <source>appear</source>
        <translation>apparaître</translation>
    </message>
    <message>
        <source>UrlLinks : </source>
        <translation>Liens web : </translation>
    </message>
    <message>
        <source>Email: </source>
        <translation>E-mail : </translation>
    </message>
</context>
<context>
    <name>TOptionsPageBehavior</name>
    <message>
        <source>Minimize to</source>
        <translation>Réduire dans</translation>
    </message>
    <message>
        <source>Task bar</source>
        <translation>La barre des tâches</translation>
    </message>
    <message>
        <source>System Tray</source>
        <translation>La zone de notification</translation>
    </message>
    <message>
        <source>Always On Top</source>
        <translation>Toujours au premier plan</translation>
    </message>
    <message>
        <source>Drag and drop</source>
        <translation>Glisser-déposer</translation>
    </message>
    <message>
        <source>Read text as soon as it is dropped</source>
        <translation>Lire le texte dès qu&apos;il est déposé</translation>
    </message>
    <message>
        <source>Unhide delay</source>
        <translation>Délai de réapparition</translation>
    </message>
    <message>
        <source>The unhide delay is how long the pointer must rest on a hidden docked bar before the bar comes back.</source>
        <translation>Le délai de réapparition est le temps pendant lequel le pointeur doit rester sur la barre ancrée masquée avant qu&apos;elle ne revienne.</translation>
    </message>
</context>
<context>
    <name>TOptionsPageDocument</name>
    <message>
        <source>Home Document</source>
        <translation>Document d&apos;accueil</translation>
    </message>
    <message>
        <source>Start with a blank document</source>
        <translation>Démarrer avec un document vide</translation>
    </message>
    <message>
        <source>Start with this text</source>
        <translation>Démarrer avec ce texte</translation>
    </message>
    <message>
        <source>Text to show in Home at startup</source>
        <translation>Texte à afficher au démarrage</translation>
    </message>
    <message>
        <source>Start with this file</source>
        <translation>Démarrer avec ce fichier</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <source>Choose what the reader shows when it starts: an empty page, the text typed here, or a file of your choice.</source>
        <translation>Choisissez ce que le lecteur affiche au démarrage : une page vide, le texte saisi ici ou un fichier de votre choix.</translation>
    </message>
    <message>
        <source>The home text could not be saved.

%1</source>
        <translation>Le texte d&apos;accueil n&apos;a pas pu être enregistré.

%1</translation>
    </message>
</context>
<context>
    <name>TOptionsPageLanguages</name>
    <message>
        <source>List of installed languages for VOICES</source>
        <translation>Liste des langues installées pour les VOIX</translation>
    </message>
    <message>
        <source>&amp;Click here to download available languages</source>
        <translation>&amp;Cliquez ici pour télécharger les langues disponibles</translation>
    </message>
    <message>
        <source>These are the languages for which a voice is installed. Choose the voice, and with it its language, with the arrows under the face in the main window.</source>
        <translation>Voici les langues pour lesquelles une voix est installée. Choisissez la voix, et avec elle sa langue, avec les flèches sous le visage dans la fenêtre principale.</translation>
    </message>
</context>
<context>
    <name>TOptionsPagePictures</name>
    <message>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <source>Choose a voice in the list to give it another name or another face. Browse copies the picture you choose into the language folder.</source>
        <translation>Choisissez une voix dans la liste pour lui donner un autre nom ou un autre visage. Parcourir copie l&apos;image choisie dans le dossier des langues.</translation>
    </message>
    <message>
        <source>The voice names and pictures could not be saved in the language file; the reader uses them until it ends.

%1</source>
        <translation>Les noms et les images des voix n&apos;ont pas pu être enregistrés dans le fichier des langues ; le lecteur les utilise jusqu&apos;à sa fermeture.

%1</translation>
    </message>
    <message>
        <source>Choose a face picture</source>
        <translation>Choisir une image de visage</translation>
    </message>
    <message>
        <source>Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)</source>
        <translation>Images (*.jpg *.jpeg *.png *.bmp *.gif);;Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>TOptionsPagePronunciations</name>
    <message>
        <source>Pronunciation Editor</source>
        <translation>Éditeur de prononciations</translation>
    </message>
    <message>
        <source>*** Pronunciation editor only available in *** *** Loquaverse Plus version                    ***</source>
        <translation>*** Éditeur de prononciations disponible uniquement dans la *** *** version Loquaverse Plus                    ***</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Trier</translation>
    </message>
    <message>
        <source>Delete entry</source>
        <translation>Supprimer l&apos;entrée</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importer...</translation>
    </message>
    <message>
        <source>Show custom pronunciations in</source>
        <translation>Afficher les prononciations personnalisées en</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Gras</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italique</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucun</translation>
    </message>
    <message>
        <source>Download other users&apos; Custom Pronunciation files</source>
        <translation>Télécharger les fichiers de prononciations d&apos;autres utilisateurs</translation>
    </message>
    <message>
        <source>One word a line: the word, &quot;=&quot; and how to say it (USA=United States). Add \C to match the case of the word, \c to ignore it.</source>
        <translation>Un mot par ligne : le mot, « = » et sa prononciation (USA=United States). Ajoutez \C pour respecter la casse du mot, \c pour l&apos;ignorer.</translation>
    </message>
    <message>
        <source>Loquaverse pronunciation files (*.lqdt)</source>
        <translation>Fichiers de prononciations Loquaverse (*.lqdt)</translation>
    </message>
    <message>
        <source>%1 is not a valid Loquaverse Pronunciation file</source>
        <translation>%1 n&apos;est pas un fichier de prononciations Loquaverse valide</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>Impossible d&apos;ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>The pronunciations could not be saved in %1; the file keeps the former ones. The reader uses the new ones until it ends.</source>
        <translation>Les prononciations n&apos;ont pas pu être enregistrées dans %1 ; le fichier garde les anciennes. Le lecteur utilise les nouvelles jusqu&apos;à sa fermeture.</translation>
    </message>
    <message>
        <source>Pronunciations that cannot be shown as lines: %1. Their word holds &quot;=&quot; or a line break, or their pronunciation a line break; they are kept as they are.</source>
        <translation>Prononciations qui ne peuvent pas être montrées en lignes : %1. Leur mot contient « = » ou un saut de ligne, ou leur prononciation un saut de ligne ; elles sont gardées telles quelles.</translation>
    </message>
    <message>
        <source>The pronunciations now hold %1 words; only the first %2 are read with their pronunciation, the words after them are read as written.</source>
        <translation>Les prononciations comptent maintenant %1 mots ; seuls les %2 premiers sont lus avec leur prononciation, les mots suivants sont lus tels qu&apos;ils sont écrits.</translation>
    </message>
</context>
<context>
    <name>TOptionsPageStartup</name>
    <message>
        <source>Automatically run Loquaverse when I log in</source>
        <translation>Lancer automatiquement Loquaverse à l&apos;ouverture de ma session</translation>
    </message>
    <message>
        <source>Startup State</source>
        <translation>État au démarrage</translation>
    </message>
    <message>
        <source>Start at last position</source>
        <translation>Démarrer à la dernière position</translation>
    </message>
    <message>
        <source>Start Minimized</source>
        <translation>Démarrer réduit</translation>
    </message>
    <message>
        <source>Start Centered</source>
        <translation>Démarrer centré</translation>
    </message>
    <message>
        <source>Starting with your session takes effect as soon as you tick or clear the box. The startup state takes effect the next time Loquaverse starts.</source>
        <translation>Le lancement avec votre session prend effet dès que vous cochez ou décochez la case. L&apos;état au démarrage prend effet au prochain lancement de Loquaverse.</translation>
    </message>
</context>
<context>
    <name>TOptionsPageVision</name>
    <message>
        <source>Set to Low Vision colors</source>
        <translation>Couleurs pour malvoyants</translation>
    </message>
    <message>
        <source>Use large buttons</source>
        <translation>Utiliser de grands boutons</translation>
    </message>
    <message>
        <source>Low Vision colors show large white text on black, with the spoken word in red; see them on the Appearance page. Large buttons make the reader&apos;s buttons easier to see and to hit.</source>
        <translation>Les couleurs pour malvoyants affichent un grand texte blanc sur noir, le mot prononcé en rouge ; voyez-les sur la page Apparence. Les grands boutons rendent les boutons du lecteur plus faciles à voir et à atteindre.</translation>
    </message>
</context>
<context>
    <name>TOptionsPageVoiceGeneral</name>
    <message>
        <source> Settings </source>
        <translation> Réglages </translation>
    </message>
    <message>
        <source>Exclude characters</source>
        <translation>Caractères exclus</translation>
    </message>
    <message>
        <source>Adjust the delay between paragraphs when reading</source>
        <translation>Réglez la pause entre les paragraphes pendant la lecture</translation>
    </message>
    <message>
        <source>3s</source>
        <translation>3 s</translation>
    </message>
    <message>
        <source>2s</source>
        <translation>2 s</translation>
    </message>
    <message>
        <source>1s</source>
        <translation>1 s</translation>
    </message>
    <message>
        <source>The voice leaves out the excluded characters when it reads. A longer pause between paragraphs lets a reading breathe; the bottom of the scale reads on without a pause.</source>
        <translation>La voix ne lit pas les caractères exclus. Une pause plus longue entre les paragraphes laisse respirer la lecture ; le bas de l&apos;échelle enchaîne sans pause.</translation>
    </message>
    <message>
        <source>The excluded characters could not be saved in the language file; the reader uses them until it ends.

%1</source>
        <translation>Les caractères exclus n&apos;ont pas pu être enregistrés dans le fichier des langues ; le lecteur les utilise jusqu&apos;à sa fermeture.

%1</translation>
    </message>
</context>
<context>
    <name>TReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Rechercher :</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>Rem&amp;placer par :</translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation>&amp;Mot entier uniquement</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>Respecter la &amp;casse</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>&amp;Suivant</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>R&amp;emplacer</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>Remplacer &amp;tout</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Copyright © 2003 the Loquaverse authors.
This program is protected by copyright law: copy and share it only as its licence allows.
Speech by the eSpeak NG text-to-speech engine.</source>
        <translation>Copyright © 2003 les auteurs de Loquaverse.
Ce programme est protégé par le droit d&apos;auteur : ne le copiez et ne le partagez que comme sa licence le permet.
Parole : le moteur de synthèse vocale eSpeak NG.</translation>
    </message>
    <message>
        <source>Loquaverse was made by the Loquaverse team:

design and programming,
voices and pronunciation,
the help and the sample texts,
testing on many desktops.

With thanks to the eSpeak NG project for its voices, to the Qt project for the windows, and to everyone who sent in a word it could not yet say.</source>
        <translation>Loquaverse a été réalisé par l&apos;équipe Loquaverse :

conception et programmation,
voix et prononciation,
l&apos;aide et les textes d&apos;exemple,
essais sur de nombreux bureaux.

Merci au projet eSpeak NG pour ses voix, au projet Qt pour les fenêtres, et à tous ceux qui nous ont signalé un mot qu&apos;il ne savait pas encore dire.</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Play from the caret</source>
        <translation>Lire à partir du curseur</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause or resume</source>
        <translation>Mettre en pause ou reprendre</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Stop reading</source>
        <translation>Arrêter la lecture</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Avancer</translation>
    </message>
    <message>
        <source>Next sentence</source>
        <translation>Phrase suivante</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Reculer</translation>
    </message>
    <message>
        <source>Previous sentence</source>
        <translation>Phrase précédente</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Sélection</translation>
    </message>
    <message>
        <source>Read the selection</source>
        <translation>Lire la sélection</translation>
    </message>
    <message>
        <source>ClipPlay</source>
        <translation>Coller-lire</translation>
    </message>
    <message>
        <source>Paste the clipboard text and read it</source>
        <translation>Coller le texte du presse-papiers et le lire</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>Read from the beginning</source>
        <translation>Lire depuis le début</translation>
    </message>
    <message>
        <source>Dock</source>
        <translation>Ancrer</translation>
    </message>
    <message>
        <source>Dock as a bar at top</source>
        <translation>Ancrer en barre en haut de l&apos;écran</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Click here to reset speed</source>
        <translation>Cliquez ici pour rétablir la vitesse</translation>
    </message>
    <message>
        <source>&lt;b&gt;Font size&lt;/b&gt;&lt;br&gt;Smaller: Ctrl + comma (,)&lt;br&gt;Larger: Ctrl + full stop (.)</source>
        <translation>&lt;b&gt;Taille du texte&lt;/b&gt;&lt;br&gt;Plus petit : Ctrl + virgule (,)&lt;br&gt;Plus grand : Ctrl + point (.)</translation>
    </message>
    <message>
        <source>AT&amp;&amp;T</source>
        <translation>AT&amp;&amp;T</translation>
    </message>
    <message>
        <source>Natural Voices</source>
        <translation>Natural Voices</translation>
    </message>
    <message>
        <source>Please do not click on face</source>
        <translation>Merci de ne pas cliquer sur le visage</translation>
    </message>
    <message>
        <source>Previous voice</source>
        <translation>Voix précédente</translation>
    </message>
    <message>
        <source>Next voice</source>
        <translation>Voix suivante</translation>
    </message>
    <message>
        <source>Un Dock</source>
        <translation>Libérer</translation>
    </message>
    <message>
        <source>Return to floating window</source>
        <translation>Revenir à la fenêtre flottante</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Expand or contract vertically</source>
        <translation>Agrandir ou réduire en hauteur</translation>
    </message>
    <message>
        <source>Auto-hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Save changes before closing?</source>
        <translation>Enregistrer les modifications avant de fermer ?</translation>
    </message>
    <message>
        <source>Click on icon to show Loquaverse.</source>
        <translation>Cliquez sur l&apos;icône pour afficher Loquaverse.</translation>
    </message>
    <message>
        <source>Right-click on icon to control Loquaverse.</source>
        <translation>Cliquez avec le bouton droit sur l&apos;icône pour piloter Loquaverse.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>&amp;Controls</source>
        <translation>&amp;Commandes</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Play    [Ctrl-Space]</source>
        <translation>&amp;Lire    [Ctrl-Espace]</translation>
    </message>
    <message>
        <source>P&amp;ause [Ctrl-Space]</source>
        <translation>P&amp;ause [Ctrl-Espace]</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Arrêt</translation>
    </message>
    <message>
        <source>Paste and Pla&amp;y</source>
        <translation>Coller et l&amp;ire</translation>
    </message>
    <message>
        <source>Play from &amp;beginning</source>
        <translation>Lire depuis le &amp;début</translation>
    </message>
    <message>
        <source>Pla&amp;y selection</source>
        <translation>Lire la &amp;sélection</translation>
    </message>
    <message>
        <source>&amp;Fast forward</source>
        <translation>Phrase &amp;suivante</translation>
    </message>
    <message>
        <source>Fast back&amp;ward</source>
        <translation>Phrase &amp;précédente</translation>
    </message>
    <message>
        <source>&amp;Dock</source>
        <translation>&amp;Ancrer</translation>
    </message>
    <message>
        <source>&amp;Upgrading to PLUS version</source>
        <translation>&amp;Passer à la version PLUS</translation>
    </message>
    <message>
        <source>Voice not installed</source>
        <translation>Voix non installée</translation>
    </message>
    <message>
        <source>Voice error</source>
        <translation>Erreur de voix</translation>
    </message>
    <message>
        <source>Error loading </source>
        <translation>Erreur de chargement de </translation>
    </message>
    <message>
        <source>Search string not found</source>
        <translation>Texte recherché introuvable</translation>
    </message>
    <message>
        <source>Right click for options</source>
        <translation>Clic droit pour les options</translation>
    </message>
    <message>
        <source>Clipboard option</source>
        <translation>Option du presse-papiers</translation>
    </message>
    <message>
        <source>P&amp;lay selection</source>
        <translation>Lire la s&amp;élection</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Loquaverse files</source>
        <translation>Fichiers Loquaverse</translation>
    </message>
    <message>
        <source>Text files</source>
        <translation>Fichiers texte</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Click here to reset font size</source>
        <translation>Cliquez ici pour rétablir la taille du texte</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nouveau</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Ouvrir...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Enregistrer &amp;sous...</translation>
    </message>
    <message>
        <source>&amp;Insert File...</source>
        <translation>&amp;Insérer un fichier...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a zero byte; only the text before it was read. Saving replaces the whole file with the text shown here.

Save anyway?</source>
        <translation>« %1 » contient un octet nul ; seul le texte qui le précède a été lu. L&apos;enregistrement remplace tout le fichier par le texte affiché ici.

Enregistrer quand même ?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is longer than this edition can hold; only its first %2 characters were read. Saving replaces the whole file with the text shown here.

Save anyway?</source>
        <translation>« %1 » est plus long que ce que cette édition peut contenir ; seuls ses %2 premiers caractères ont été lus. L&apos;enregistrement remplace tout le fichier par le texte affiché ici.

Enregistrer quand même ?</translation>
    </message>
    <message>
        <source>Cannot use current voice</source>
        <translation>Impossible d&apos;utiliser la voix actuelle</translation>
    </message>
    <message>
        <source>OFF- Do not automatically Play clipboard</source>
        <translation>NON - Ne pas lire le presse-papiers</translation>
    </message>
    <message>
        <source>ON  - Paste at beginning of document and Play</source>
        <translation>OUI - Coller au début du document et lire</translation>
    </message>
    <message>
        <source>ON- Paste at beginning and Play</source>
        <translation>OUI - Coller au début et lire</translation>
    </message>
    <message>
        <source>ON  - Paste at end of document and Play</source>
        <translation>OUI - Coller à la fin du document et lire</translation>
    </message>
    <message>
        <source>ON- Paste at end and Play</source>
        <translation>OUI - Coller à la fin et lire</translation>
    </message>
    <message>
        <source>ON  - Clear document, Paste and Play</source>
        <translation>OUI - Effacer le document, coller et lire</translation>
    </message>
    <message>
        <source>ON- Clear document, Paste and Play</source>
        <translation>OUI - Effacer, coller et lire</translation>
    </message>
    <message>
        <source>ON  - Paste at end of document, but don&apos;t Play</source>
        <translation>OUI - Coller à la fin du document, sans lire</translation>
    </message>
    <message>
        <source>ON- Paste at end, but don&apos;t Play</source>
        <translation>OUI - Coller à la fin, sans lire</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>Co&amp;uper</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists.
Do you want to replace it?</source>
        <translation>« %1 » existe déjà.
Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Redo (Ctrl+Shift+Z)</source>
        <translation>&amp;Rétablir (Ctrl+Maj+Z)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>C&amp;oller</translation>
    </message>
    <message>
        <source>Cle&amp;ar</source>
        <translation>&amp;Effacer</translation>
    </message>
    <message>
        <source>Select A&amp;ll</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Clear A&amp;ll</source>
        <translation>Tout e&amp;ffacer</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>Rec&amp;hercher...</translation>
    </message>
    <message>
        <source>&amp;Repeat Find</source>
        <translation>Rechercher le &amp;suivant</translation>
    </message>
    <message>
        <source>R&amp;eplace...</source>
        <translation>Re&amp;mplacer...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimer...</translation>
    </message>
    <message>
        <source>Print selection...</source>
        <translation>Imprimer la sélection...</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Exemples</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>Mode d&apos;emploi</translation>
    </message>
    <message>
        <source>Take the Loquaverse challenge</source>
        <translation>Relever le défi Loquaverse</translation>
    </message>
    <message>
        <source>Read long documents</source>
        <translation>Lire de longs documents</translation>
    </message>
    <message>
        <source>Children can learn...</source>
        <translation>Les enfants peuvent apprendre...</translation>
    </message>
    <message>
        <source>Proofread documents</source>
        <translation>Relire des documents</translation>
    </message>
    <message>
        <source>Take a Quiz</source>
        <translation>Répondre à un quiz</translation>
    </message>
    <message>
        <source>Read books for free</source>
        <translation>Lire des livres gratuitement</translation>
    </message>
    <message>
        <source>How smart is Loquaverse</source>
        <translation>Loquaverse est-il malin ?</translation>
    </message>
    <message>
        <source>&amp;About Loquaverse...</source>
        <translation>À propos de &amp;Loquaverse...</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>The linked file &quot;%1&quot; was not found.</source>
        <translation>Le fichier lié « %1 » est introuvable.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a program or a script. Links in a text never start programs.</source>
        <translation>« %1 » est un programme ou un script. Les liens d&apos;un texte ne lancent jamais de programme.</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be opened: this desktop has no program that opens files and web addresses (xdg-open or gio).</source>
        <translation>« %1 » n&apos;a pas pu être ouvert : ce bureau n&apos;a aucun programme pour ouvrir les fichiers et les adresses web (xdg-open ou gio).</translation>
    </message>
    <message>
        <source>The desktop could not open &quot;%1&quot;: no program is set up for it, or the program failed.</source>
        <translation>Le bureau n&apos;a pas pu ouvrir « %1 » : aucun programme n&apos;est prévu pour cela, ou le programme a échoué.</translation>
    </message>
</context>
<context>
    <name>TfrmOptions</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Voices</source>
        <translation>Voix</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Pronunciations</source>
        <translation>Prononciations</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>Behavior</source>
        <translation>Comportement</translation>
    </message>
    <message>
        <source>Vision Impaired</source>
        <translation>Malvoyants</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Langues</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Démarrage</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
</context>
<context>
    <name>TfrmAutoHide</name>
    <message>
        <source>Loquaverse:: Auto Hide Message</source>
        <translation>Loquaverse:: Masquage auto</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>&amp;Dont show this message again</source>
        <translation>&amp;Ne plus afficher ce message</translation>
    </message>
    <message>
        <source>You have turned the Auto-hide feature 
ON.

Now, when Loquaverse is DOCKED, 
you will need to move your mouse to 
the VERY top of the screen to cause 
Loquaverse to reappear.

You may also click on the 
Loquaverse icon on the Windows 
TASK BAR or SYSTEM TRAY to cause 
Loquaverse to reappear.

If Loquaverse doesn&apos;t appear to 
&quot;hide&quot;, just click on another 
application.</source>
        <translation>Vous avez activé le masquage 
automatique.

Désormais, quand Loquaverse est 
ANCRÉ, amenez la souris tout en 
HAUT de l&apos;écran pour le faire 
réapparaître.

Vous pouvez aussi cliquer sur 
l&apos;icône de Loquaverse dans la 
BARRE DES TÂCHES ou la 
ZONE DE NOTIFICATION pour le 
faire réapparaître.

Si Loquaverse ne semble pas se 
« masquer », cliquez simplement 
sur une autre application.</translation>
    </message>
</context>
</TS>
