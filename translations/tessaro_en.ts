<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>TAppearance</name>
    <message>
        <source>&amp;Erscheinungsbild</source>
        <translation>&amp;Appearance</translation>
    </message>
    <message>
        <source>&amp;Wie der Desktop</source>
        <translation>&amp;Follow the Desktop</translation>
    </message>
    <message>
        <source>&amp;Hell</source>
        <translation>&amp;Light</translation>
    </message>
    <message>
        <source>&amp;Dunkel</source>
        <translation>&amp;Dark</translation>
    </message>
</context>
<context>
    <name>TBestTimesBox</name>
    <message>
        <source>roter Rahmen</source>
        <translation>red frame</translation>
    </message>
    <message>
        <source>gelber Rahmen</source>
        <translation>yellow frame</translation>
    </message>
    <message>
        <source>mehrfarbiger Rahmen</source>
        <translation>mixed frame</translation>
    </message>
    <message>
        <source>Rätsel leicht</source>
        <translation>easy puzzle</translation>
    </message>
    <message>
        <source>Rätsel mittel</source>
        <translation>medium puzzle</translation>
    </message>
    <message>
        <source>Rätsel schwer</source>
        <translation>hard puzzle</translation>
    </message>
    <message>
        <source>%1, ohne Rätsel</source>
        <translation>%1, no puzzle</translation>
    </message>
    <message>
        <source>Bestzeiten</source>
        <translation>Best Times</translation>
    </message>
    <message>
        <source>noch keine Zeit</source>
        <translation>no time yet</translation>
    </message>
    <message>
        <source>neu</source>
        <translation>new</translation>
    </message>
</context>
<context>
    <name>TBestTimesPlay</name>
    <message>
        <source>Best&amp;zeiten…</source>
        <translation>Best &amp;Times…</translation>
    </message>
    <message>
        <source>Neue Bestzeit: %1</source>
        <translation>New best time: %1</translation>
    </message>
    <message>
        <source>Platz %1 der Bestzeiten: %2</source>
        <translation>Best times, place %1: %2</translation>
    </message>
</context>
<context>
    <name>TFieldAccessible</name>
    <message>
        <source>Spielfeld</source>
        <translation>Playing field</translation>
    </message>
</context>
<context>
    <name>TGameTexts</name>
    <message numerus="yes">
        <source>%n Fehler</source>
        <translation>
            <numerusform>%n mismatch</numerusform>
            <numerusform>%n mismatches</numerusform>
        </translation>
    </message>
    <message>
        <source>Gratulation! Das Puzzle wurde gelöst!</source>
        <translation>Congratulations! The puzzle is solved!</translation>
    </message>
    <message>
        <source>Tipp: Stein %1 nach Zeile %2, Spalte %3</source>
        <translation>Hint: tile %1 to row %2, column %3</translation>
    </message>
    <message>
        <source>Sackgasse: Stein %1 zurückgelegt</source>
        <translation>Dead end: tile %1 put back</translation>
    </message>
    <message numerus="yes">
        <source>Lösung: %n Steine gelegt</source>
        <translation>
            <numerusform>Solution: %n tile placed</numerusform>
            <numerusform>Solution: %n tiles placed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Lösung: %n Steine zurückgelegt, %1 gelegt</source>
        <translation>
            <numerusform>Solution: %n tile put back, %1 placed</numerusform>
            <numerusform>Solution: %n tiles put back, %1 placed</numerusform>
        </translation>
    </message>
    <message>
        <source>gelöst</source>
        <translation>solved</translation>
    </message>
    <message>
        <source>Sackgasse</source>
        <translation>dead end</translation>
    </message>
    <message numerus="yes">
        <source>noch %n Lösungen</source>
        <translation>
            <numerusform>%n solution left</numerusform>
            <numerusform>%n solutions left</numerusform>
        </translation>
    </message>
    <message>
        <source>Ein Code hat drei Teile mit Bindestrichen dazwischen: Rahmen, Stufe und Nummer, etwa „rot-schwer-4711“.</source>
        <translation>A code has three parts with hyphens between them: frame, level and number, such as “rot-schwer-4711” or “red-hard-4711”.</translation>
    </message>
    <message>
        <source>Der Rahmen am Anfang des Codes muss „rot“, „gelb“ oder „mehrfarbig“ sein.</source>
        <translation>The frame at the start of the code must be “rot”, “gelb” or “mehrfarbig”, or in English “red”, “yellow” or “mixed”.</translation>
    </message>
    <message>
        <source>Die Stufe in der Mitte des Codes muss „leicht“, „mittel“ oder „schwer“ sein.</source>
        <translation>The level in the middle of the code must be “leicht”, “mittel” or “schwer”, or in English “easy”, “medium” or “hard”.</translation>
    </message>
    <message>
        <source>Die Nummer am Ende des Codes muss eine Zahl von 1 bis 999999 sein, ohne führende Null.</source>
        <translation>The number at the end of the code must be a number from 1 to 999999, without a leading zero.</translation>
    </message>
</context>
<context>
    <name>TGameWindow</name>
    <message>
        <source>&amp;Spiel</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>&amp;Neues Spiel</source>
        <translation>&amp;New Game</translation>
    </message>
    <message>
        <source>&amp;Rückgängig</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Wiederholen</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Tipp</source>
        <translation>&amp;Hint</translation>
    </message>
    <message>
        <source>&amp;Lösung zeigen</source>
        <translation>&amp;Show Solution</translation>
    </message>
    <message>
        <source>Lösb&amp;arkeit anzeigen</source>
        <translation>Show Solva&amp;bility</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Spielregeln</source>
        <translation>&amp;Rules</translation>
    </message>
    <message>
        <source>Ü&amp;ber Tessaro-Quadrate</source>
        <translation>&amp;About Tessaro-Quadrate</translation>
    </message>
    <message>
        <source>Spielregeln</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>Über Tessaro-Quadrate</source>
        <translation>About Tessaro-Quadrate</translation>
    </message>
</context>
<context>
    <name>THelpTexts</name>
    <message>
        <source>&lt;h3&gt;Ziel&lt;/h3&gt;&lt;p&gt;Lege 16 der 24 Quadrate so in das Zielquadrat, dass überall, wo zwei Quadrate aneinanderstoßen, gleiche Farben aufeinandertreffen, und dass jede äußere Seite die Farbe des Rahmens neben ihr zeigt.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Goal&lt;/h3&gt;&lt;p&gt;Lay 16 of the 24 squares into the target square so that wherever two squares touch, the same colours meet, and every outer side shows the colour of the frame beside it.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Ziehen&lt;/h3&gt;&lt;p&gt;Ein Quadrat mit der linken Maustaste greifen, ziehen und loslassen. Über dem Zielquadrat rastet es in das Feld unter dem Mauszeiger ein, wenn dieses frei ist; sonst bleibt es liegen, wo es losgelassen wurde.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Dragging&lt;/h3&gt;&lt;p&gt;Grab a square with the left mouse button, drag it and let go. Over the target square it snaps into the cell under the pointer if that cell is free; otherwise it stays where it was let go.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Drehen&lt;/h3&gt;&lt;p&gt;Ein Klick mit der rechten Maustaste dreht ein Quadrat dort, wo es liegt, um 90° im Uhrzeigersinn.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Turning&lt;/h3&gt;&lt;p&gt;A click with the right mouse button turns a square by 90° clockwise, where it lies.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Rahmen und neues Spiel&lt;/h3&gt;&lt;p&gt;„roter Rahmen“, „gelber Rahmen“ und „mehrfarbiger Rahmen“ (links und oben rot, rechts und unten gelb) färben den Rahmen und beginnen ein neues Spiel. „Neues Spiel“ (Strg+N) beginnt mit demselben Rahmen von vorn. Bei jedem neuen Spiel liegen alle Quadrate wieder ungedreht in der Ablage.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Frame and new game&lt;/h3&gt;&lt;p&gt;“red frame”, “yellow frame” and “mixed frame” (red on the left and at the top, yellow on the right and at the bottom) colour the frame and start a new game. “New Game” (Ctrl+N) starts again with the same frame. At every new game all squares lie unturned in the tray again.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Zählung&lt;/h3&gt;&lt;p&gt;Nach jedem Ablegen und nach jeder Drehung eines Quadrats im Zielquadrat zeigt die Anzeige unter dem Rahmen, an wie vielen Stellen die Farben nicht zusammenpassen, etwa „2 Fehler“. Sind alle 16 Felder belegt und ist kein Fehler mehr übrig, ist das Puzzle gelöst.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Counting&lt;/h3&gt;&lt;p&gt;After every drop and after every turn of a square in the target square, the count below the frame shows in how many places the colours do not match, such as “2 mismatches”. Once all 16 cells are filled and no mismatch is left, the puzzle is solved.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Rückgängig und Wiederholen&lt;/h3&gt;&lt;p&gt;„Rückgängig“ (Strg+Z) nimmt den letzten Zug zurück, „Wiederholen“ (Strg+Umschalt+Z oder Strg+Y) macht ihn wieder. Ein Zug ist jedes Ablegen, das ein Quadrat anders hinlegt, jede Drehung und jedes neue Spiel, auch durch einen Rahmenwechsel: Auch ein versehentlich begonnenes neues Spiel lässt sich so zurücknehmen. Wer nach dem Zurücknehmen einen neuen Zug macht, kann die zurückgenommenen Züge nicht mehr wiederholen.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Undo and redo&lt;/h3&gt;&lt;p&gt;“Undo” (Ctrl+Z) takes the last move back, “Redo” (Ctrl+Shift+Z or Ctrl+Y) makes it again. A move is every drop that lays a square down differently, every turn and every new game, also one started by changing the frame: so a new game started by mistake can be taken back too. Whoever makes a new move after taking moves back can no longer redo the moves taken back.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Hilfe&lt;/h3&gt;&lt;p&gt;„Tipp“ (H) macht einen Zug in Richtung einer Lösung: Lässt sich das Zielquadrat mit den liegenden Quadraten noch fertig legen, kommt ein passendes Quadrat richtig gedreht in das freie Feld, in das die wenigsten Quadrate passen. Geht es nicht mehr weiter, weil Farben nicht zusammenpassen oder weil das Spiel in eine Sackgasse geraten ist, legt der Tipp ein Quadrat zurück auf seinen Platz in der Ablage: das zuletzt gelegte, nach dessen Herausnehmen es wieder eine Lösung gibt, und wenn es keines gibt, das zuletzt gelegte. Wer immer wieder „Tipp“ wählt, kommt so sicher zu einer Lösung. Was der Tipp getan hat, steht rechts in der Menüleiste.&lt;/p&gt;&lt;p&gt;„Lösung zeigen“ nimmt zurück, was einer Lösung im Weg liegt, und legt den Rest in einem Zug. „Lösbarkeit anzeigen“ zeigt nach jedem Zug, auf wie viele Arten sich das Zielquadrat noch fertig legen lässt, ohne ein liegendes Quadrat zu bewegen, oder „Sackgasse“.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Help&lt;/h3&gt;&lt;p&gt;“Hint” (H) makes one move towards a solution: if the target square can still be completed with the squares lying in it, a fitting square comes, turned the right way, into the free cell that the fewest squares fit. If it cannot go on, because colours do not match or because the game has run into a dead end, the hint takes a square back to its place in the tray: the most recently placed one whose removal makes a solution possible again, or, if there is none, the most recently placed one. Whoever keeps choosing “Hint” is sure to reach a solution. What the hint did is shown at the right of the menu bar.&lt;/p&gt;&lt;p&gt;“Show Solution” takes back what stands in the way of a solution and lays the rest in one move. “Show Solvability” shows after every move in how many ways the target square can still be completed without moving a square that lies in it, or “dead end”.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Rätsel&lt;/h3&gt;&lt;p&gt;„Neues Rätsel“ mit „Leicht“, „Mittel“ oder „Schwer“ beginnt ein Rätsel im gewählten Rahmen: Einige Quadrate liegen schon fest im Zielquadrat, mit einem Niet in der Mitte markiert, und die übrigen lassen sich auf genau eine Weise dazulegen. Feste Quadrate lassen sich weder ziehen noch drehen, und auch der Tipp nimmt sie nie zurück. Bei „Schwer“ ist keines zu viel: Ohne eines von ihnen gäbe es mehr als eine Lösung; „Mittel“ legt zwei, „Leicht“ vier Quadrate derselben Lösung mehr fest.&lt;/p&gt;&lt;p&gt;Jedes Rätsel hat einen Code aus Rahmen, Stufe und Nummer, etwa „rot-schwer-4711“, der im Fenstertitel und in der Menüleiste steht, auch im Vollbild. „Code kopieren“ legt ihn in die Zwischenablage, um ihn weiterzugeben. „Rätsel eingeben…“ nimmt einen solchen Code an und beginnt genau dieses Rätsel wieder, auf jedem Rechner gleich. Ein neues Spiel oder ein Rahmenwechsel beendet das Rätsel; „Rückgängig“ holt das Spiel davor zurück.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Puzzles&lt;/h3&gt;&lt;p&gt;“New Puzzle” with “Easy”, “Medium” or “Hard” starts a puzzle in the frame chosen: some squares already lie fixed in the target square, marked with a rivet in the middle, and the others can be added in exactly one way. Fixed squares can be neither dragged nor turned, and the hint never takes them back either. At “Hard” none of them is one too many: without any one of them there would be more than one solution; “Medium” fixes two, “Easy” four more squares of the same solution.&lt;/p&gt;&lt;p&gt;Every puzzle has a code of frame, level and number, such as “rot-schwer-4711”, which stands in the window’s title and in the menu bar, in full screen too. “Copy Code” puts it on the clipboard, to be passed on. “Enter Puzzle…” takes such a code, also with English words (“red-hard-4711”), and starts exactly this puzzle again, the same on every computer. A new game or a change of frame ends the puzzle; “Undo” brings back the game before it.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Spielen mit der Tastatur&lt;/h3&gt;&lt;p&gt;F6 wechselt von den Knöpfen unten ins Spielfeld und wieder zurück; auch Tab und Umschalt+Tab führen zurück. Im Spielfeld markiert ein Rahmen einen Platz der Ablage oder ein Feld des Zielquadrats; die Pfeiltasten bewegen ihn. Eingabe oder Leertaste nehmen das oberste Quadrat an dieser Stelle auf, das dann mit dem Rahmen wandert, und legen es wieder ab: in ein freies Feld oder auf einen Platz der Ablage. Escape legt es zurück, wo es lag. D dreht das Quadrat in der Hand oder das an dieser Stelle um 90° im Uhrzeigersinn. Ein festes Quadrat eines Rätsels bleibt, wie es ist; rechts in der Menüleiste steht dann, warum.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Playing with the keyboard&lt;/h3&gt;&lt;p&gt;F6 moves from the buttons below into the playing field and back again; Tab and Shift+Tab lead back too. In the playing field a frame marks a place of the tray or a cell of the target square; the arrow keys move it. Return or Space pick up the topmost square at that place, which then travels with the frame, and lay it down again: into a free cell or onto a place of the tray. Escape puts it back where it lay. D turns the square in hand, or the one at that place, by 90° clockwise. A fixed square of a puzzle stays as it is; the right of the menu bar then says why.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Spielen mit einem Bildschirmleser&lt;/h3&gt;&lt;p&gt;Für einen Bildschirmleser wie Orca ist das Spielfeld eine Liste seiner 40 Plätze, 24 in der Ablage und 16 im Zielquadrat; sein Name nennt die Farben des Rahmens. Nach F6 folgt der Bildschirmleser dem Rahmen mit den Pfeiltasten von Platz zu Platz und nennt jeden mit dem obersten Quadrat darauf und dessen Farben, etwa „Zielquadrat, Zeile 2, Spalte 3: Stein 7, oben Rot, rechts Rot, unten Gelb, links Blau“, oder „leer“, dazu das Quadrat in der Hand. Was eine Taste getan hat, sagt er gleich danach: „Stein 7 aufgenommen“; beim Ablegen den Platz mit dem Quadrat und die Zahl der Fehler, etwa „2 Fehler“; „Feld belegt“, wenn das Feld schon besetzt ist; „zurückgelegt“ nach Escape; nach D die neuen Farben; „Rand“, wenn der Rahmen nicht weiter kann, und „leer“, wo es nichts aufzunehmen gibt. Auch Rückgängig, Wiederholen, ein neues Spiel, der Tipp und die Lösung werden angesagt, solange das Spielfeld den Fokus hat, und eine neue Zahl der Fehler ebenso. Die Spielregeln lassen sich mit den Pfeiltasten Zeile für Zeile lesen.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Playing with a screen reader&lt;/h3&gt;&lt;p&gt;To a screen reader such as Orca the playing field is a list of its 40 places, 24 in the tray and 16 in the target square; its name gives the colours of the frame. After F6 the screen reader follows the frame with the arrow keys from place to place and names each with the topmost square on it and its colours, such as “Target square, row 2, column 3: tile 7, top red, right red, bottom yellow, left blue”, or “empty”, and the square in hand. What a key did it says right after: “Tile 7 picked up”; on laying down, the place with the square and the number of mismatches, such as “2 mismatches”; “Cell taken” where the cell is already occupied; “put back” after Escape; after D the new colours; “Edge” where the frame cannot go further, and “empty” where there is nothing to pick up. Undo, redo, a new game, the hint and the solution are announced too while the playing field has the focus, and so is a new number of mismatches. The rules can be read line by line with the arrow keys.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Spielen mit dem Finger&lt;/h3&gt;&lt;p&gt;Auf einem Touchscreen zieht ein Finger ein Quadrat wie die linke Maustaste. Ein kurzes Antippen, ohne den Finger zu bewegen, dreht es um 90° im Uhrzeigersinn wie ein Klick mit der rechten Maustaste. Wer den Finger länger liegen lässt oder ihn bewegt, zieht. Ein zweiter Finger während des Ziehens zählt nicht.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Playing by touch&lt;/h3&gt;&lt;p&gt;On a touch screen a finger drags a square as the left mouse button does. A short tap, without moving the finger, turns it by 90° clockwise as a click with the right mouse button does. A finger held longer or moved drags. A second finger while dragging does not count.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Ansicht&lt;/h3&gt;&lt;p&gt;„Vergrößern“ (Strg++ oder Strg+=) und „Verkleinern“ (Strg+-) ändern die Größe des Fensters in Stufen von 75 bis 300 %, höchstens so weit, wie der Bildschirm Platz hat; „Originalgröße“ (Strg+0) stellt die natürliche Größe wieder her. Passt das Fenster beim Start nicht auf den Bildschirm, öffnet es so groß, wie es passt. „Vollbild“ (F11) zeigt das Spielfeld so groß wie möglich auf dem ganzen Bildschirm; F11 oder Escape beenden es, Escape aber nicht, solange ein Quadrat in der Hand ist. Das Spiel läuft bei jeder Größe unverändert weiter, auch Rückgängig und Wiederholen.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;View&lt;/h3&gt;&lt;p&gt;“Zoom In” (Ctrl++ or Ctrl+=) and “Zoom Out” (Ctrl+-) change the size of the window in steps from 75 to 300 %, at most as far as the screen has room; “Normal Size” (Ctrl+0) brings back the natural size. If the window does not fit the screen at start, it opens as large as fits. “Full Screen” (F11) shows the playing field as large as possible on the whole screen; F11 or Escape leave it, though not Escape while a square is in hand. The game goes on unchanged at every size, undo and redo too.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Tessaro-Quadrate %1&lt;/h3&gt;&lt;p&gt;Ein Legespiel für eine Person: 24 Quadrate in drei Farben, von denen 16 in einen farbigen Rahmen passen müssen.&lt;/p&gt;&lt;p&gt;Läuft mit Qt %2.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Tessaro-Quadrate %1&lt;/h3&gt;&lt;p&gt;A tile-laying puzzle for one player: 24 squares in three colours, 16 of which must fit into a coloured frame.&lt;/p&gt;&lt;p&gt;Runs on Qt %2.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Zeit, Pause und Bestzeiten&lt;/h3&gt;&lt;p&gt;„Zeit anzeigen“ im Menü „Ansicht“ zeigt rechts in der Menüleiste, wie lange das Spiel schon dauert. Die Uhr läuft nur, solange gespielt werden kann: nicht, wenn das Fenster im Hintergrund oder minimiert ist, ein Menü oder ein Dialog offen ist oder das Spiel gelöst ist. Ein neues Spiel oder Rätsel beginnt bei 0:00, Rückgängig ändert die Zeit nicht. „Pause“ (P oder F8) im Menü „Spiel“ verdeckt das Spielfeld und hält die Uhr an; jede Taste und jeder Klick spielt weiter.&lt;/p&gt;&lt;p&gt;Wer ein Rätsel oder eine Aufgabe ohne Tipp und ohne „Lösung zeigen“ löst, kommt mit seiner Zeit in die Bestzeiten des Rahmens und der Stufe; „Bestzeiten…“ im Menü „Spiel“ zeigt die zehn besten jeder Tabelle, die neueste markiert. Wer mit Rückgängig über ein neues Spiel hinweg in ein früheres Spiel zurückgeht, spielt es ohne Wertung zu Ende.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Time, pause and best times&lt;/h3&gt;&lt;p&gt;“Show Time” in the “View” menu shows at the right of the menu bar how long the game has lasted. The clock runs only while the game can be played: not while the window is in the background or minimised, a menu or a dialog is open, or the game is solved. A new game or puzzle starts at 0:00; “Undo” does not change the time. “Pause” (P or F8) in the “Game” menu covers the playing field and stops the clock; any key or click goes on.&lt;/p&gt;&lt;p&gt;Whoever solves a puzzle or a game without a hint and without “Show Solution” enters their time into the best times of the frame and the level; “Best Times…” in the “Game” menu shows the ten best of every table, the newest marked. Whoever goes back with “Undo” across a new game into an earlier game plays it to its end without a score.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Das Spiel merkt sich alles&lt;/h3&gt;&lt;p&gt;Nach jedem Zug, bei der Pause und beim Beenden wird das Spiel gesichert, mit allen Zügen, der Ansicht, der Lösbarkeitsanzeige und der Uhr; beim nächsten Start geht es genau dort weiter, auch Rückgängig und Wiederholen. Ein gelöstes Spiel beginnt beim nächsten Start neu.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;The game remembers&lt;/h3&gt;&lt;p&gt;After every step, at a pause and on quitting, the game is kept, with all its steps, the view, the solvability count and the clock; at the next start it goes on exactly there, “Undo” and “Redo” included. A solved game starts anew at the next start.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>TKeyboardPlay</name>
    <message>
        <source>Stein %1: oben %2, rechts %3, unten %4, links %5</source>
        <translation>Tile %1: top %2, right %3, bottom %4, left %5</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>red</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>yellow</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>Zielquadrat, Zeile %1, Spalte %2</source>
        <translation>Target square, row %1, column %2</translation>
    </message>
    <message>
        <source>Ablage, Zeile %1, Spalte %2</source>
        <translation>Tray, row %1, column %2</translation>
    </message>
    <message>
        <source>zurückgelegt</source>
        <translation>put back</translation>
    </message>
    <message>
        <source>Rand</source>
        <translation>Edge</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>Stein %1 ist fest und lässt sich nicht aufnehmen</source>
        <translation>Tile %1 is fixed and cannot be picked up</translation>
    </message>
    <message>
        <source>Stein %1 aufgenommen</source>
        <translation>Tile %1 picked up</translation>
    </message>
    <message>
        <source>Feld belegt</source>
        <translation>Cell taken</translation>
    </message>
    <message>
        <source>Stein %1 ist fest und lässt sich nicht drehen</source>
        <translation>Tile %1 is fixed and cannot be turned</translation>
    </message>
    <message>
        <source>in der Hand</source>
        <translation>in hand</translation>
    </message>
    <message>
        <source>in Zeile %1, Spalte %2</source>
        <translation>in row %1, column %2</translation>
    </message>
    <message>
        <source>in der Ablage</source>
        <translation>in the tray</translation>
    </message>
    <message>
        <source>lose im Spielfeld</source>
        <translation>loose in the playing field</translation>
    </message>
    <message>
        <source>außerhalb des Fensters</source>
        <translation>outside the window</translation>
    </message>
    <message>
        <source>; fest</source>
        <translation>; fixed</translation>
    </message>
    <message>
        <source>, fest</source>
        <translation>, fixed</translation>
    </message>
    <message>
        <source>; in der Hand: </source>
        <translation>; in hand: </translation>
    </message>
    <message>
        <source>Rahmen: oben %1, rechts %2, unten %3, links %4</source>
        <translation>Frame: top %1, right %2, bottom %3, left %4</translation>
    </message>
    <message>
        <source>Rahmen links: %1</source>
        <translation>Frame left: %1</translation>
    </message>
    <message>
        <source>Rahmen rechts: %1</source>
        <translation>Frame right: %1</translation>
    </message>
    <message>
        <source>Rahmen oben: %1</source>
        <translation>Frame top: %1</translation>
    </message>
    <message>
        <source>Rahmen unten: %1</source>
        <translation>Frame bottom: %1</translation>
    </message>
</context>
<context>
    <name>TPlayClock</name>
    <message>
        <source>Pause – eine Taste oder ein Klick spielt weiter</source>
        <translation>Paused – any key or click goes on</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>P&amp;ause</translation>
    </message>
    <message>
        <source>&amp;Zeit anzeigen</source>
        <translation>Show &amp;Time</translation>
    </message>
</context>
<context>
    <name>TRaetselPlay</name>
    <message>
        <source>Rätsel eingeben</source>
        <translation>Enter Puzzle</translation>
    </message>
    <message>
        <source>Code des Rätsels, etwa „rot-schwer-4711“:</source>
        <translation>The puzzle’s code, such as “rot-schwer-4711” or “red-hard-4711”:</translation>
    </message>
    <message>
        <source>Code des Rätsels</source>
        <translation>The puzzle’s code</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Neues Rät&amp;sel</source>
        <translation>New &amp;Puzzle</translation>
    </message>
    <message>
        <source>&amp;Leicht</source>
        <translation>&amp;Easy</translation>
    </message>
    <message>
        <source>&amp;Mittel</source>
        <translation>&amp;Medium</translation>
    </message>
    <message>
        <source>&amp;Schwer</source>
        <translation>&amp;Hard</translation>
    </message>
    <message>
        <source>Rätsel &amp;eingeben…</source>
        <translation>&amp;Enter Puzzle…</translation>
    </message>
    <message>
        <source>&amp;Code kopieren</source>
        <translation>&amp;Copy Code</translation>
    </message>
    <message>
        <source>Rätsel %1</source>
        <translation>Puzzle %1</translation>
    </message>
</context>
<context>
    <name>TSavedPlay</name>
    <message>
        <source>Das Spiel lässt sich nicht speichern</source>
        <translation>The game cannot be saved</translation>
    </message>
    <message>
        <source>Die Bestzeiten lassen sich nicht speichern</source>
        <translation>The best times cannot be saved</translation>
    </message>
    <message>
        <source>Gespeichertes Spiel beschädigt – der Stand davor</source>
        <translation>Saved game damaged – the state before</translation>
    </message>
    <message>
        <source>Gespeichertes Spiel beschädigt – neues Spiel</source>
        <translation>Saved game damaged – new game</translation>
    </message>
</context>
<context>
    <name>TZoom</name>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Ver&amp;größern</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>Ver&amp;kleinern</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>&amp;Originalgröße</source>
        <translation>&amp;Normal Size</translation>
    </message>
    <message>
        <source>&amp;Vollbild</source>
        <translation>&amp;Full Screen</translation>
    </message>
</context>
<context>
    <name>Tmemory</name>
    <message>
        <source>Aufgabe: Die kleinen Quadrate sind mit der Maus in das Zielquadrat so zu verschieben, dass stets nur gleiche Farben aneinandertreffen. <byte value="xd"/>
Die äußeren Felder müssen die Farbe des Rahmens besitzen.<byte value="xd"/>
Ein Klick mit der rechten Maustaste dreht ein Quadrat um 90°.</source>
        <translation>Task: Move the small squares with the mouse into the target square so that only matching colours ever meet. <byte value="xd"/>
The outer cells must have the colour of the frame.<byte value="xd"/>
A click with the right mouse button turns a square by 90°.</translation>
    </message>
    <message>
        <source>Neues Spiel</source>
        <translation>New Game</translation>
    </message>
    <message>
        <source>roter Rahmen</source>
        <translation>red frame</translation>
    </message>
    <message>
        <source>gelber Rahmen</source>
        <translation>yellow frame</translation>
    </message>
    <message>
        <source>mehrfarbiger Rahmen</source>
        <translation>mixed frame</translation>
    </message>
</context>
</TS>
