<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
        <source>Font size</source>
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
        <source>Text files (*.txt);;All files (*)</source>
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
</context>
</TS>
