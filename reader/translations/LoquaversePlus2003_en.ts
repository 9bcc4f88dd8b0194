<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>TFindDialog</name>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionsPageAppearance</name>
    <message>
        <source>Change font...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text background color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spoken word background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Url color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panels background color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The preview shows the reader&apos;s text with these colors and this font. They take effect when you press OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is how your text will </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>appear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UrlLinks : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionsPageBehavior</name>
    <message>
        <source>Minimize to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always On Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag and drop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read text as soon as it is dropped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unhide delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The unhide delay is how long the pointer must rest on a hidden docked bar before the bar comes back.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionsPageDocument</name>
    <message>
        <source>Home Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start with a blank document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start with this text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text to show in Home at startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start with this file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose what the reader shows when it starts: an empty page, the text typed here, or a file of your choice.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The home text could not be saved.

%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionsPageLanguages</name>
    <message>
        <source>List of installed languages for VOICES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Click here to download available languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These are the languages for which a voice is installed. Choose the voice, and with it its language, with the arrows under the face in the main window.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionsPagePictures</name>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a voice in the list to give it another name or another face. Browse copies the picture you choose into the language folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice names and pictures could not be saved in the language file; the reader uses them until it ends.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a face picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionsPagePronunciations</name>
    <message>
        <source>Pronunciation Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*** Pronunciation editor only available in *** *** Loquaverse Plus version                    ***</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show custom pronunciations in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download other users&apos; Custom Pronunciation files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One word a line: the word, &quot;=&quot; and how to say it (USA=United States). Add \C to match the case of the word, \c to ignore it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loquaverse pronunciation files (*.lqdt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a valid Loquaverse Pronunciation file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pronunciations could not be saved in %1; the file keeps the former ones. The reader uses the new ones until it ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pronunciations that cannot be shown as lines: %1. Their word holds &quot;=&quot; or a line break, or their pronunciation a line break; they are kept as they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pronunciations now hold %1 words; only the first %2 are read with their pronunciation, the words after them are read as written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionsPageStartup</name>
    <message>
        <source>Automatically run Loquaverse when I log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at last position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Minimized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Centered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting with your session takes effect as soon as you tick or clear the box. The startup state takes effect the next time Loquaverse starts.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionsPageVision</name>
    <message>
        <source>Set to Low Vision colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use large buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low Vision colors show large white text on black, with the spoken word in red; see them on the Appearance page. Large buttons make the reader&apos;s buttons easier to see and to hit.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOptionsPageVoiceGeneral</name>
    <message>
        <source> Settings </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclude characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust the delay between paragraphs when reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice leaves out the excluded characters when it reads. A longer pause between paragraphs lets a reading breathe; the bottom of the scale reads on without a pause.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The excluded characters could not be saved in the language file; the reader uses them until it ends.

%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>Copyright © 2003 the Loquaverse authors.
This program is protected by copyright law: copy and share it only as its licence allows.
Speech by the eSpeak NG text-to-speech engine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loquaverse was made by the Loquaverse team:

design and programming,
voices and pronunciation,
the help and the sample texts,
testing on many desktops.

With thanks to the eSpeak NG project for its voices, to the Qt project for the windows, and to everyone who sent in a word it could not yet say.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmAutoHide</name>
    <message>
        <source>Loquaverse:: Auto Hide Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Dont show this message again</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play from the caret</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause or resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next sentence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous sentence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ClipPlay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste the clipboard text and read it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read from the beginning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dock as a bar at top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click here to reset speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Font size&lt;/b&gt;&lt;br&gt;Smaller: Ctrl + comma (,)&lt;br&gt;Larger: Ctrl + full stop (.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT&amp;&amp;T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Natural Voices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please do not click on face</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Un Dock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Return to floating window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expand or contract vertically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contract</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes before closing?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click on icon to show Loquaverse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right-click on icon to control Loquaverse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Controls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Play    [Ctrl-Space]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;ause [Ctrl-Space]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste and Pla&amp;y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play from &amp;beginning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pla&amp;y selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fast forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast back&amp;ward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Dock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Upgrading to PLUS version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error loading </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search string not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right click for options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;lay selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loquaverse files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click here to reset font size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Insert File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds a zero byte; only the text before it was read. Saving replaces the whole file with the text shown here.

Save anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is longer than this edition can hold; only its first %2 characters were read. Saving replaces the whole file with the text shown here.

Save anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot use current voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF- Do not automatically Play clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON  - Paste at beginning of document and Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON- Paste at beginning and Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON  - Paste at end of document and Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON- Paste at end and Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON  - Clear document, Paste and Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON- Clear document, Paste and Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON  - Paste at end of document, but don&apos;t Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON- Paste at end, but don&apos;t Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists.
Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo (Ctrl+Shift+Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cle&amp;ar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select A&amp;ll</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear A&amp;ll</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Repeat Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R&amp;eplace...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print selection...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take the Loquaverse challenge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read long documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Children can learn...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proofread documents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take a Quiz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read books for free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How smart is Loquaverse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Loquaverse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The linked file &quot;%1&quot; was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a program or a script. Links in a text never start programs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be opened: this desktop has no program that opens files and web addresses (xdg-open or gio).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop could not open &quot;%1&quot;: no program is set up for it, or the program failed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmOptions</name>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pronunciations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Behavior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vision Impaired</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
