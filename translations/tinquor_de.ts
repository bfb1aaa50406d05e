<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>About</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>A screen colour picker, built with Qt 6.</source>
        <translation>Eine Farbpipette für den Bildschirm, erstellt mit Qt 6.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ClipboardKeeper</name>
    <message>
        <source>cannot find the program to keep the clipboard with</source>
        <translation>das Programm, das die Zwischenablage halten soll, ist nicht zu finden</translation>
    </message>
    <message>
        <source>cannot start the clipboard keeper</source>
        <translation>der Hüter der Zwischenablage lässt sich nicht starten</translation>
    </message>
    <message>
        <source>the clipboard keeper ended without a word</source>
        <translation>der Hüter der Zwischenablage wurde ohne Rückmeldung beendet</translation>
    </message>
    <message>
        <source>the clipboard keeper did not answer</source>
        <translation>der Hüter der Zwischenablage hat nicht geantwortet</translation>
    </message>
    <message>
        <source>the text is too long for the clipboard keeper</source>
        <translation>der Text ist zu lang für den Hüter der Zwischenablage</translation>
    </message>
    <message>
        <source>this desktop lets no program without a window hold the clipboard, and it has no X server to hold it with</source>
        <translation>diese Arbeitsumgebung lässt kein Programm ohne Fenster die Zwischenablage halten, und es gibt keinen X-Server, über den es ginge</translation>
    </message>
    <message>
        <source>no X display to copy to</source>
        <translation>keine X-Anzeige, in die kopiert werden kann</translation>
    </message>
    <message>
        <source>the X server did not give this program the clipboard</source>
        <translation>der X-Server hat diesem Programm die Zwischenablage nicht überlassen</translation>
    </message>
    <message>
        <source>the Wayland compositor closed the connection</source>
        <translation>der Wayland-Compositor hat die Verbindung geschlossen</translation>
    </message>
</context>
<context>
    <name>Colour</name>
    <message>
        <source>%1: %2 is not a hex digit</source>
        <translation>%1: %2 ist keine Hexadezimalziffer</translation>
    </message>
    <message>
        <source>%1: a colour constant has 8 hex digits after &quot;$&quot;</source>
        <translation>%1: eine Farbkonstante hat 8 Hexadezimalziffern nach &quot;$&quot;</translation>
    </message>
    <message>
        <source>%1: not an RGB colour (its first two digits must be 00)</source>
        <translation>%1: keine RGB-Farbe (die ersten beiden Ziffern müssen 00 sein)</translation>
    </message>
    <message>
        <source>%1: %2 is not a number</source>
        <translation>%1: %2 ist keine Zahl</translation>
    </message>
    <message>
        <source>%1: write all three channels as whole numbers 0..255 or all as fractions 0..1</source>
        <translation>%1: alle drei Kanäle als ganze Zahlen 0..255 oder alle als Bruchteile 0..1 schreiben</translation>
    </message>
    <message>
        <source>%1: %2 is outside 0..255</source>
        <translation>%1: %2 liegt außerhalb von 0..255</translation>
    </message>
    <message>
        <source>%1: %2 is outside 0..1</source>
        <translation>%1: %2 liegt außerhalb von 0..1</translation>
    </message>
    <message>
        <source>%1: %2 takes three values</source>
        <translation>%1: %2 nimmt drei Werte</translation>
    </message>
    <message>
        <source>%1: %2 is not a hue (a number of degrees)</source>
        <translation>%1: %2 ist kein Farbton (eine Zahl von Grad)</translation>
    </message>
    <message>
        <source>%1: numbers too large</source>
        <translation>%1: Zahlen zu groß</translation>
    </message>
    <message>
        <source>%1: missing &quot;)&quot;</source>
        <translation>%1: &quot;)&quot; fehlt</translation>
    </message>
    <message>
        <source>%1: text after &quot;)&quot;</source>
        <translation>%1: Text nach &quot;)&quot;</translation>
    </message>
    <message>
        <source>%1: unexpected parenthesis</source>
        <translation>%1: unerwartete Klammer</translation>
    </message>
    <message>
        <source>%1: colour space %2 is not supported (only %3)</source>
        <translation>%1: der Farbraum %2 wird nicht unterstützt (nur %3)</translation>
    </message>
    <message>
        <source>%1: unknown function %2</source>
        <translation>%1: unbekannte Funktion %2</translation>
    </message>
    <message>
        <source>empty text: not a colour</source>
        <translation>leerer Text: keine Farbe</translation>
    </message>
    <message>
        <source>%1: &quot;~&quot; marks the name nearest to another colour, not this colour</source>
        <translation>%1: &quot;~&quot; kennzeichnet den Namen, der einer anderen Farbe am nächsten liegt, nicht diese Farbe</translation>
    </message>
    <message>
        <source>%1: a colour with alpha is not supported</source>
        <translation>%1: eine Farbe mit Alpha wird nicht unterstützt</translation>
    </message>
    <message>
        <source>not a colour: %1</source>
        <translation>keine Farbe: %1</translation>
    </message>
    <message>
        <source>unknown placeholder {%1}</source>
        <translation>unbekannter Platzhalter {%1}</translation>
    </message>
    <message>
        <source>unknown format &quot;%1&quot;</source>
        <translation>unbekanntes Format &quot;%1&quot;</translation>
    </message>
    <message>
        <source>a single &quot;}&quot; (write &quot;}}&quot; for a brace)</source>
        <translation>ein einzelnes &quot;}&quot; (für eine Klammer &quot;}}&quot; schreiben)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no closing &quot;}&quot; (write &quot;{{&quot; for a brace)</source>
        <translation>&quot;%1&quot; hat kein schließendes &quot;}&quot; (für eine Klammer &quot;{{&quot; schreiben)</translation>
    </message>
    <message>
        <source>red, green, blue 0..255</source>
        <translation>Rot, Grün, Blau 0..255</translation>
    </message>
    <message>
        <source>two upper-case hex digits</source>
        <translation>zwei große Hexadezimalziffern</translation>
    </message>
    <message>
        <source>two lower-case hex digits</source>
        <translation>zwei kleine Hexadezimalziffern</translation>
    </message>
    <message>
        <source>0..1 as the float format writes it</source>
        <translation>0..1, wie das Format float es schreibt</translation>
    </message>
    <message>
        <source>a whole format</source>
        <translation>ein ganzes Format</translation>
    </message>
    <message>
        <source>the numbers of %1</source>
        <translation>die Zahlen von %1</translation>
    </message>
    <message>
        <source>a brace</source>
        <translation>eine Klammer</translation>
    </message>
    <message>
        <source>%1: a hex colour has 3, 4, 6 or 8 digits after &quot;#&quot;</source>
        <translation>%1: eine Hex-Farbe hat 3, 4, 6 oder 8 Ziffern nach &quot;#&quot;</translation>
    </message>
    <message>
        <source>not a colour: %1 (three values, or four with alpha, are separated by commas)</source>
        <translation>keine Farbe: %1 (drei Werte, oder vier mit Alpha, werden durch Kommas getrennt)</translation>
    </message>
    <message>
        <source>%1: write all four values as whole numbers 0..255 or all as fractions 0..1</source>
        <translation>%1: alle vier Werte als ganze Zahlen 0..255 oder alle als Bruchteile 0..1 schreiben</translation>
    </message>
    <message>
        <source>%1: an alpha after &quot;/&quot; follows values separated by blanks, not commas</source>
        <translation>%1: ein Alpha nach &quot;/&quot; folgt auf Werte, die durch Leerzeichen getrennt sind, nicht durch Kommas</translation>
    </message>
    <message>
        <source>%1: %2 is not an alpha (a number 0..1 or a percentage)</source>
        <translation>%1: %2 ist kein Alpha (eine Zahl 0..1 oder ein Prozentwert)</translation>
    </message>
    <message>
        <source>a colour with alpha has no CSS name but &quot;transparent&quot; (clear black)</source>
        <translation>eine Farbe mit Alpha hat keinen CSS-Namen außer &quot;transparent&quot; (durchsichtiges Schwarz)</translation>
    </message>
    <message>
        <source>the %1 format cannot write a colour with alpha</source>
        <translation>das Format %1 kann keine Farbe mit Alpha schreiben</translation>
    </message>
    <message>
        <source>alpha in the same ways (opaque: 255)</source>
        <translation>Alpha auf dieselben Arten (deckend: 255)</translation>
    </message>
</context>
<context>
    <name>ColourProfile</name>
    <message>
        <source>it is empty</source>
        <translation>es ist leer</translation>
    </message>
    <message>
        <source>it is too short to be a colour profile (%1 bytes)</source>
        <translation>es ist zu kurz für ein Farbprofil (%1 Bytes)</translation>
    </message>
    <message>
        <source>it is cut short: %1 of its %2 bytes</source>
        <translation>es ist abgeschnitten: %1 von %2 Bytes</translation>
    </message>
    <message>
        <source>LittleCMS could not start</source>
        <translation>LittleCMS konnte nicht starten</translation>
    </message>
    <message>
        <source>it is no colour profile</source>
        <translation>es ist kein Farbprofil</translation>
    </message>
    <message>
        <source>it describes %1 colours, not RGB</source>
        <translation>es beschreibt %1-Farben, nicht RGB</translation>
    </message>
    <message>
        <source>its colours cannot be turned into sRGB</source>
        <translation>seine Farben lassen sich nicht in sRGB umrechnen</translation>
    </message>
    <message>
        <source>it holds %1-bit values, not the bytes of a profile</source>
        <translation>es enthält %1-Bit-Werte, nicht die Bytes eines Profils</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>es ist größer als %1 MiB</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source> or </source>
        <comment>before the last of a list: a, b or c</comment>
        <translation> oder </translation>
    </message>
    <message>
        <source>pick one colour on the screen and print it in format F; with --copy also leave it on the clipboard; M is &lt;methods&gt; (default: the window&apos;s setting)</source>
        <translation>eine Farbe auf dem Bildschirm aufnehmen und im Format F ausgeben; mit --copy auch in der Zwischenablage lassen; M ist &lt;methods&gt; (Vorgabe: die Einstellung des Fensters)</translation>
    </message>
    <message>
        <source>write the contrast ratio of two colours (WCAG 2.2) and the levels it passes</source>
        <translation>das Kontrastverhältnis zweier Farben (WCAG 2.2) und die erreichten Stufen ausgeben</translation>
    </message>
    <message>
        <source>write each COLOUR, or each line of standard input, in format F</source>
        <translation>jede COLOUR oder jede Zeile der Standardeingabe im Format F ausgeben</translation>
    </message>
    <message>
        <source>list the formats, each with an example</source>
        <translation>die Formate auflisten, jedes mit einem Beispiel</translation>
    </message>
    <message>
        <source>show this help</source>
        <translation>diese Hilfe anzeigen</translation>
    </message>
    <message>
        <source>write the colours picked, newest first, in format F</source>
        <translation>die aufgenommenen Farben, neueste zuerst, im Format F ausgeben</translation>
    </message>
    <message>
        <source>show the version</source>
        <translation>die Version anzeigen</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Aufruf:</translation>
    </message>
    <message>
        <source>open the window</source>
        <translation>das Fenster öffnen</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 nimmt keinen Wert an</translation>
    </message>
    <message>
        <source>%1 and %2 do not go together</source>
        <translation>%1 und %2 passen nicht zusammen</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 ist doppelt angegeben</translation>
    </message>
    <message>
        <source>%1 needs a value (%2)</source>
        <translation>%1 braucht einen Wert (%2)</translation>
    </message>
    <message>
        <source>no command given (one of %1)</source>
        <translation>kein Befehl angegeben (einer von %1)</translation>
    </message>
    <message>
        <source>%1 does not go with %2</source>
        <translation>%1 passt nicht zu %2</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>unerwartetes Argument &quot;%1&quot;</translation>
    </message>
    <message numerus="yes">
        <source>%1 needs %n arguments</source>
        <translation>
            <numerusform>%1 braucht %n Argument</numerusform>
            <numerusform>%1 braucht %n Argumente</numerusform>
        </translation>
    </message>
    <message>
        <source>argument %1</source>
        <translation>Argument %1</translation>
    </message>
    <message>
        <source>line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>longer than %1 bytes: skipped</source>
        <translation>länger als %1 Bytes: übersprungen</translation>
    </message>
    <message>
        <source>cannot read standard input: %1</source>
        <translation>Standardeingabe nicht lesbar: %1</translation>
    </message>
    <message>
        <source>--method: unknown method &quot;%1&quot; (%2)</source>
        <translation>--method: unbekannte Methode &quot;%1&quot; (%2)</translation>
    </message>
    <message>
        <source>no history is kept: neither XDG_STATE_HOME nor HOME names a folder</source>
        <translation>es wird kein Verlauf geführt: weder XDG_STATE_HOME noch HOME nennt einen Ordner</translation>
    </message>
    <message>
        <source>F is a format&apos;s name (default html) or a template: any text with placeholders
in braces, such as &quot;{r} {g} {b}&quot; or &quot;0x{RX}{GX}{BX}&quot;.
</source>
        <translation>F ist der Name eines Formats (Vorgabe html) oder eine Vorlage: beliebiger Text
mit Platzhaltern in geschweiften Klammern, etwa &quot;{r} {g} {b}&quot; oder
&quot;0x{RX}{GX}{BX}&quot;.
</translation>
    </message>
    <message>
        <source>Formats:%1
</source>
        <translation>Formate:%1
</translation>
    </message>
    <message>
        <source>Template placeholders (each number as its format writes it, without &quot;%&quot;):
</source>
        <translation>Platzhalter der Vorlagen (jede Zahl so, wie ihr Format sie schreibt, ohne &quot;%&quot;):
</translation>
    </message>
    <message>
        <source>--convert skips blank lines; a line longer than %1 KiB is reported and skipped.
A command whose standard output fails says so and stops.
</source>
        <translation>--convert überspringt leere Zeilen; eine Zeile über %1 KiB wird gemeldet und
übersprungen. Ein Befehl, dessen Standardausgabe fehlschlägt, meldet das und
hört auf.
</translation>
    </message>
    <message>
        <source>Exit status: %1 when all went well. %2 for a usage error; a text that is not
a colour (the others are still converted). %3 for a pick that cannot be made (no
display, no way to read the screen); a picked colour that cannot be printed
(it is still kept), or kept on the clipboard (then it is still printed).
%4 for a pick cancelled, and %5 when another command could not read or write.
</source>
        <translation>Rückgabewert: %1, wenn alles gut ging. %2 bei einem Aufruffehler; bei einem
Text, der keine Farbe ist (die anderen werden trotzdem umgewandelt). %3, wenn
keine Aufnahme möglich ist (keine Anzeige, kein Weg, den Bildschirm zu lesen);
bei einer aufgenommenen Farbe, die sich nicht ausgeben (sie wird trotzdem
gespeichert) oder nicht in der Zwischenablage halten lässt (dann wird sie
trotzdem ausgegeben). %4 bei einer abgebrochenen Aufnahme und %5, wenn ein
anderer Befehl nicht lesen oder schreiben konnte.
</translation>
    </message>
    <message>
        <source>  (not exact both ways: a colour without a name gets the nearest, after &quot;~&quot;)</source>
        <translation>  (nicht in beide Richtungen genau: eine Farbe ohne Namen erhält den nächsten, nach &quot;~&quot;)</translation>
    </message>
    <message>
        <source>the background has alpha: the second colour must be opaque</source>
        <translation>der Hintergrund hat Alpha: die zweite Farbe muss deckend sein</translation>
    </message>
    <message>
        <source>COLOUR is any text a format writes, #rgb, #rrggbb, r, g, b or a CSS colour
name such as rebeccapurple, in any letter case. A colour may have alpha:
#rgba, #rrggbbaa, r, g, b, a, transparent, &quot;/ A&quot; in a CSS function or a
fourth value in rgb() and hsl(). Every format writes it but delphi and
name, which report such a colour as an error.
</source>
        <translation>COLOUR ist jeder Text, den ein Format schreibt, #rgb, #rrggbb, r, g, b oder ein
CSS-Farbname wie rebeccapurple, in beliebiger Groß- und Kleinschreibung. Eine
Farbe kann Alpha haben: #rgba, #rrggbbaa, r, g, b, a, transparent, &quot;/ A&quot; in
einer CSS-Funktion oder ein vierter Wert in rgb() und hsl(). Jedes Format
schreibt es außer delphi und name, die eine solche Farbe als Fehler melden.
</translation>
    </message>
    <message>
        <source>--contrast writes the ratio with two decimals, rounded down, then the levels
it passes, e.g. &quot;4.54 AA AA-large AAA-large&quot;. A translucent first colour
(the text) is measured as it shows over the second, which must be opaque.
</source>
        <translation>--contrast schreibt das Verhältnis mit zwei Nachkommastellen, abgerundet, dann
die erreichten Stufen, z. B. &quot;4.54 AA AA-large AAA-large&quot;. Eine durchscheinende
erste Farbe (der Text) wird so gemessen, wie sie über der zweiten erscheint,
die deckend sein muss.
</translation>
    </message>
    <message>
        <source>--pick picks as the window&apos;s pick button does, without the window: on X11
an overlay covers the monitors and a loupe beside the pointer shows what a
click takes (the arrow keys move the pointer by one pixel, ten with Shift;
the wheel zooms the loupe; Escape cancels); on Wayland desktops the
desktop&apos;s own colour picker opens.
The text goes to standard output; with --copy the clipboard keeps it after
the command has ended, until something else is copied. Each pick is kept
in $XDG_STATE_HOME/tinquor/history (else ~/.local/state/tinquor/history),
one a line, at most %1, which --history writes newest first.
</source>
        <translation>--pick nimmt auf wie der Aufnahmeknopf des Fensters, ohne das Fenster: unter
X11 deckt ein Overlay die Bildschirme ab, und eine Lupe neben dem Mauszeiger
zeigt, was ein Klick aufnimmt (die Pfeiltasten bewegen den Mauszeiger um ein
Pixel, mit Umschalt um zehn; das Mausrad zoomt die Lupe; Escape bricht ab);
auf Wayland-Arbeitsumgebungen öffnet sich deren eigene Farbauswahl. Der Text
geht auf die Standardausgabe; mit --copy behält die Zwischenablage ihn nach
dem Ende des Befehls, bis etwas anderes kopiert wird. Jede Aufnahme wird in
$XDG_STATE_HOME/tinquor/history (sonst ~/.local/state/tinquor/history)
gespeichert, eine je Zeile, höchstens %1, die --history neueste zuerst
ausgibt.
</translation>
    </message>
    <message>
        <source>; S is screen (the value the screen stores) or srgb (that value turned into sRGB through the monitor&apos;s colour profile, on X11; default: the window&apos;s setting)</source>
        <translation>; S ist screen (der Wert, den der Bildschirm speichert) oder srgb (dieser Wert über das Farbprofil des Monitors in sRGB umgerechnet, unter X11; Vorgabe: die Einstellung des Fensters)</translation>
    </message>
    <message>
        <source>--space: unknown choice &quot;%1&quot; (%2)</source>
        <translation>--space: unbekannte Wahl &quot;%1&quot; (%2)</translation>
    </message>
    <message>
        <source>list the palettes</source>
        <translation>die Paletten auflisten</translation>
    </message>
    <message>
        <source>write the colours of palette NAME in format F, each with a tab and its name where it has one</source>
        <translation>die Farben der Palette NAME im Format F schreiben, jede mit einem Tabulator und ihrem Namen, wo sie einen hat</translation>
    </message>
    <message>
        <source>add COLOUR to palette NAME, with the name given, making the palette if needed</source>
        <translation>COLOUR der Palette NAME hinzufügen, mit dem angegebenen Namen; die Palette wird nötigenfalls angelegt</translation>
    </message>
    <message>
        <source>no palettes are kept: neither XDG_DATA_HOME nor HOME names a folder</source>
        <translation>es werden keine Paletten aufbewahrt: weder XDG_DATA_HOME noch HOME nennt einen Ordner</translation>
    </message>
    <message>
        <source>--palettes lists the palettes kept in $XDG_DATA_HOME/tinquor/palettes (else
~/.local/share/tinquor/palettes), each a GIMP palette file NAME.gpl that GIMP,
Inkscape and Krita read too. --pick --palette NAME adds the pick to that
palette as well as to the history. A palette that does not exist is named on
standard error with the exit status %1 (--add makes it).
</source>
        <translation>--palettes listet die Paletten in $XDG_DATA_HOME/tinquor/palettes (sonst
~/.local/share/tinquor/palettes), jede eine GIMP-Palettendatei NAME.gpl, die
auch GIMP, Inkscape und Krita lesen. --pick --palette NAME fügt die Farbe
dieser Palette wie dem Verlauf hinzu. Eine Palette, die es nicht gibt, wird
auf der Standardfehlerausgabe genannt, mit dem Rückgabewert %1 (--add legt
sie an).
</translation>
    </message>
</context>
<context>
    <name>CustomFormat</name>
    <message>
        <source>Custom Format</source>
        <translation>Eigenes Format</translation>
    </message>
    <message>
        <source>&amp;Template, with placeholders such as {r} {g} {b}, {RX}{GX}{BX}, {rf} or {hsl.h}:</source>
        <translation>&amp;Vorlage, mit Platzhaltern wie {r} {g} {b}, {RX}{GX}{BX}, {rf} oder {hsl.h}:</translation>
    </message>
    <message>
        <source>Copies: %1</source>
        <translation>Kopiert: %1</translation>
    </message>
    <message>
        <source>The template is too long to be kept for the next start</source>
        <translation>Die Vorlage ist zu lang, um für den nächsten Start gespeichert zu werden</translation>
    </message>
    <message>
        <source>Type a template or a format&apos;s name</source>
        <translation>Eine Vorlage oder den Namen eines Formats eingeben</translation>
    </message>
</context>
<context>
    <name>DesktopPortal</name>
    <message>
        <source>there is no session bus</source>
        <translation>es gibt keinen Sitzungsbus</translation>
    </message>
    <message>
        <source>colour picker</source>
        <translation>Farbauswahl</translation>
    </message>
    <message>
        <source>the desktop portal is too old to offer its colour picker</source>
        <translation>das Desktop-Portal ist zu alt, um seine Farbauswahl anzubieten</translation>
    </message>
    <message>
        <source>it is already up</source>
        <translation>sie ist bereits offen</translation>
    </message>
    <message>
        <source>it did not answer within %1</source>
        <translation>sie hat nicht innerhalb von %1 geantwortet</translation>
    </message>
    <message>
        <source>it ended without one (code %1)</source>
        <translation>sie wurde ohne Farbe beendet (Code %1)</translation>
    </message>
    <message>
        <source>its answer held none</source>
        <translation>ihre Antwort enthielt keine</translation>
    </message>
    <message>
        <source>the desktop portal did not say within %1 whether it offers a %2</source>
        <translation>das Desktop-Portal hat nicht innerhalb von %1 gesagt, ob es eine %2 anbietet</translation>
    </message>
    <message>
        <source>no desktop portal answers</source>
        <translation>kein Desktop-Portal antwortet</translation>
    </message>
    <message>
        <source>the desktop portal offers no %1</source>
        <translation>das Desktop-Portal bietet keine %1 an</translation>
    </message>
    <message>
        <source>the desktop portal could not be asked (%1)</source>
        <translation>das Desktop-Portal konnte nicht gefragt werden (%1)</translation>
    </message>
    <message>
        <source>the desktop portal stopped</source>
        <translation>das Desktop-Portal wurde beendet</translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>with the overlay</source>
        <translation>mit dem Overlay</translation>
    </message>
    <message>
        <source>with the desktop&apos;s colour picker</source>
        <translation>mit der Farbauswahl der Arbeitsumgebung</translation>
    </message>
    <message>
        <source>with the overlay, through the screen cast</source>
        <translation>mit dem Overlay, über die Bildschirmübertragung</translation>
    </message>
    <message>
        <source>with tinquor --pick</source>
        <translation>mit tinquor --pick</translation>
    </message>
    <message>
        <source>AA</source>
        <translation>AA</translation>
    </message>
    <message>
        <source>AA large text</source>
        <translation>AA großer Text</translation>
    </message>
    <message>
        <source>AAA</source>
        <translation>AAA</translation>
    </message>
    <message>
        <source>AAA large text</source>
        <translation>AAA großer Text</translation>
    </message>
    <message>
        <source>Nothing was exported to %1: %2</source>
        <translation>Nichts wurde nach %1 exportiert: %2</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Picked</source>
        <translation>Aufgenommen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>Contrast %1 : 1</source>
        <translation>Kontrast %1 : 1</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 auf %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>pass</source>
        <translation>bestanden</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>Lee&amp;ren</translation>
    </message>
    <message>
        <source>Picked %1 on %2</source>
        <translation>Am %2 %1 aufgenommen</translation>
    </message>
    <message>
        <source>Select two picks, or one to compare with the editor&apos;s colour</source>
        <translation>Zwei Farben wählen oder eine zum Vergleich mit der Farbe des Editors</translation>
    </message>
    <message>
        <source>%1 on the editor&apos;s %2</source>
        <translation>%1 auf %2 des Editors</translation>
    </message>
    <message>
        <source>Sample text</source>
        <translation>Beispieltext</translation>
    </message>
    <message>
        <source>fail</source>
        <translation>nicht bestanden</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Verlauf leeren</translation>
    </message>
    <message>
        <source>Remove the one pick from the history?</source>
        <translation>Die eine Farbe aus dem Verlauf entfernen?</translation>
    </message>
    <message numerus="yes">
        <source>Remove all %n picks from the history?</source>
        <translation>
            <numerusform>Die %n Farbe aus dem Verlauf entfernen?</numerusform>
            <numerusform>Alle %n Farben aus dem Verlauf entfernen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Copy &amp;As</source>
        <translation>Kopieren &amp;als</translation>
    </message>
    <message>
        <source>GIMP palette (*.gpl)</source>
        <translation>GIMP-Palette (*.gpl)</translation>
    </message>
    <message>
        <source>CSS custom properties (*.css)</source>
        <translation>CSS-Variablen (*.css)</translation>
    </message>
    <message>
        <source>Plain text, one colour a line as %1 (*.txt)</source>
        <translation>Reiner Text, eine Farbe je Zeile als %1 (*.txt)</translation>
    </message>
    <message>
        <source>the custom format</source>
        <translation>eigenes Format</translation>
    </message>
    <message>
        <source>Export History</source>
        <translation>Verlauf exportieren</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n colours to %1</source>
        <translation>
            <numerusform>%n Farbe nach %1 exportiert</numerusform>
            <numerusform>%n Farben nach %1 exportiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Add to &amp;Palette</source>
        <translation>Zur &amp;Palette hinzufügen</translation>
    </message>
    <message>
        <source>No palettes yet (File &gt; Palettes... makes them)</source>
        <translation>Noch keine Paletten (Datei &gt; Paletten... legt sie an)</translation>
    </message>
    <message numerus="yes">
        <source>Added %n colours to the palette %1</source>
        <translation>
            <numerusform>%n Farbe der Palette %1 hinzugefügt</numerusform>
            <numerusform>%n Farben der Palette %1 hinzugefügt</numerusform>
        </translation>
    </message>
    <message>
        <source>Added the colour to the palette %1</source>
        <translation>Die Farbe der Palette %1 hinzugefügt</translation>
    </message>
</context>
<context>
    <name>LiveSampling</name>
    <message>
        <source>this desktop offers no colour picker to programs</source>
        <translation>diese Arbeitsumgebung bietet Programmen keine Farbauswahl</translation>
    </message>
    <message>
        <source>the desktop ended it</source>
        <translation>die Arbeitsumgebung hat es beendet</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Pick From Screen!</source>
        <translation>Farbe vom Bildschirm aufnehmen!</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Optionen...</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Verlauf...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Copy To ClipBoard</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy HTML</source>
        <translation>HTML kopieren</translation>
    </message>
    <message>
        <source>Delphi</source>
        <translation>Delphi</translation>
    </message>
    <message>
        <source>Red Green Blue</source>
        <translation>Rot Grün Blau</translation>
    </message>
    <message>
        <source>Copy As</source>
        <translation>Kopieren als</translation>
    </message>
    <message>
        <source>Copy Each Pick</source>
        <translation>Jede aufgenommene Farbe kopieren</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>HTML:</source>
        <translation>HTML:</translation>
    </message>
    <message>
        <source>HTML/Hexadecimal</source>
        <translation>HTML/Hexadezimal</translation>
    </message>
    <message>
        <source>Dec:</source>
        <translation>Dez:</translation>
    </message>
    <message>
        <source>Decimal</source>
        <translation>Dezimal</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Nearest solid colour - double-click to set this colour</source>
        <translation>Nächste Vollfarbe – Doppelklick setzt diese Farbe</translation>
    </message>
    <message>
        <source>Magnified image of pixels under the cursor </source>
        <translation>Vergrößertes Bild der Pixel unter dem Mauszeiger </translation>
    </message>
    <message>
        <source> Zoom factor </source>
        <translation> Vergrößerung </translation>
    </message>
    <message>
        <source>Show crosshair</source>
        <translation>Fadenkreuz</translation>
    </message>
    <message>
        <source>Mouse coordinates</source>
        <translation>Mauskoordinaten</translation>
    </message>
    <message>
        <source>Delphi #</source>
        <translation>Delphi #</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>&amp;Pick From Screen</source>
        <translation>Vom Bildschirm &amp;aufnehmen</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Optionen...</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>Cube</source>
        <translation>Würfel</translation>
    </message>
    <message>
        <source>Intensity</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>Hue: %h</source>
        <translation>Farbton: %h</translation>
    </message>
    <message>
        <source>No live sampling on this desktop: press the pick button and click a colour</source>
        <translation>Kein Live-Abtasten hier: Aufnahmeknopf drücken und eine Farbe anklicken</translation>
    </message>
    <message>
        <source>No live sampling on this desktop, and it offers no colour picker to programs</source>
        <translation>Kein Live-Abtasten und keine Farbauswahl auf dieser Arbeitsumgebung</translation>
    </message>
    <message>
        <source>Live sampling stopped: press the pick button to start it again</source>
        <translation>Live-Abtasten beendet: zum Neustart den Aufnahmeknopf drücken</translation>
    </message>
    <message>
        <source>Live sampling paused: the desktop&apos;s latest picture cannot be read</source>
        <translation>Live-Abtasten pausiert: das neueste Bild ist nicht lesbar</translation>
    </message>
    <message>
        <source>Asking the desktop for its colour picker...</source>
        <translation>Die Arbeitsumgebung wird nach ihrer Farbauswahl gefragt...</translation>
    </message>
    <message>
        <source>Nothing to pick from: this desktop lets no program read the screen, and %1</source>
        <translation>Nichts aufzunehmen: Diese Arbeitsumgebung lässt kein Programm den Bildschirm lesen, und %1</translation>
    </message>
    <message>
        <source>Start following the pointer again</source>
        <translation>Dem Mauszeiger wieder folgen</translation>
    </message>
    <message>
        <source>Picking %1</source>
        <translation>Aufnahme: %1</translation>
    </message>
    <message>
        <source>The desktop&apos;s colour picker gave no colour: %1</source>
        <translation>Die Farbauswahl der Arbeitsumgebung lieferte keine Farbe: %1</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Daten für „%1“ konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Custom Format...</source>
        <translation>Eigenes Format...</translation>
    </message>
    <message>
        <source>The copy format chosen is used, but it cannot be kept for the next start: the settings file cannot be written.</source>
        <translation>Das gewählte Kopierformat wird verwendet, kann aber nicht für den nächsten Start gespeichert werden: Die Einstellungsdatei ist nicht beschreibbar.</translation>
    </message>
    <message>
        <source>Single Pixel...</source>
        <translation>Einzelnes Pixel...</translation>
    </message>
    <message>
        <source>3x3 Average...</source>
        <translation>3x3-Mittelwert...</translation>
    </message>
    <message>
        <source>5x5 Average...</source>
        <translation>5x5-Mittelwert...</translation>
    </message>
    <message>
        <source>As Stored on Screen</source>
        <translation>Wie auf dem Bildschirm gespeichert</translation>
    </message>
    <message>
        <source>As sRGB, Through the Monitor&apos;s Profile</source>
        <translation>Als sRGB, über das Monitorprofil</translation>
    </message>
    <message>
        <source>Read Colours</source>
        <translation>Farben lesen</translation>
    </message>
    <message>
        <source>Not on a Wayland desktop: the desktop hands its colours over as sRGB already</source>
        <translation>Nicht auf einem Wayland-Desktop: Der Desktop gibt seine Farben bereits als sRGB heraus</translation>
    </message>
    <message>
        <source>The choice is used, but it cannot be kept for the next start: the settings file cannot be written.</source>
        <translation>Die Wahl gilt, kann aber nicht für den nächsten Start gespeichert werden: Die Einstellungsdatei lässt sich nicht schreiben.</translation>
    </message>
    <message>
        <source>Palettes...</source>
        <translation>Paletten...</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Colour Sampling Method</source>
        <translation>Abtastmethode</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Single Pixel</source>
        <translation>&amp;Einzelnes Pixel</translation>
    </message>
    <message>
        <source>&amp;3 x 3 Average</source>
        <translation>&amp;3 x 3 Mittelwert</translation>
    </message>
    <message>
        <source>&amp;5 x 5 Average</source>
        <translation>&amp;5 x 5 Mittelwert</translation>
    </message>
</context>
<context>
    <name>Overlay</name>
    <message>
        <source>Tinquor loupe</source>
        <translation>Tinquor-Lupe</translation>
    </message>
    <message>
        <source>Pick a color...</source>
        <translation>Farbe aufnehmen...</translation>
    </message>
</context>
<context>
    <name>PaletteWindow</name>
    <message>
        <source>Palettes</source>
        <translation>Paletten</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Neu...</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>&amp;Umbenennen...</translation>
    </message>
    <message>
        <source>De&amp;lete...</source>
        <translation>&amp;Löschen...</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>E&amp;xport...</source>
        <translation>E&amp;xportieren...</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>&amp;Add Editor&apos;s Colour</source>
        <translation>Farbe des &amp;Editors hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Copy &amp;As</source>
        <translation>Kopieren &amp;als</translation>
    </message>
    <message>
        <source>Re&amp;name</source>
        <translation>Umbe&amp;nennen</translation>
    </message>
    <message>
        <source>New Palette</source>
        <translation>Neue Palette</translation>
    </message>
    <message>
        <source>Name of the new palette:</source>
        <translation>Name der neuen Palette:</translation>
    </message>
    <message>
        <source>Rename Palette</source>
        <translation>Palette umbenennen</translation>
    </message>
    <message>
        <source>New name of the palette %1:</source>
        <translation>Neuer Name der Palette %1:</translation>
    </message>
    <message>
        <source>Delete Palette</source>
        <translation>Palette löschen</translation>
    </message>
    <message numerus="yes">
        <source>Delete the palette %1 and its %n colours?</source>
        <translation>
            <numerusform>Die Palette %1 und ihre %n Farbe löschen?</numerusform>
            <numerusform>Die Palette %1 und ihre %n Farben löschen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Nothing was imported from %1: %2</source>
        <translation>Aus %1 wurde nichts importiert: %2</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importiert</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n colours from %1</source>
        <translation>
            <numerusform>%n Farbe aus %1 importiert</numerusform>
            <numerusform>%n Farben aus %1 importiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing was exported to %1: %2</source>
        <translation>Nach %1 wurde nichts exportiert: %2</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n colours to %1</source>
        <translation>
            <numerusform>%n Farbe nach %1 exportiert</numerusform>
            <numerusform>%n Farben nach %1 exportiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Import Palette</source>
        <translation>Palette importieren</translation>
    </message>
    <message>
        <source>Palettes (*.gpl *.css *.txt)</source>
        <translation>Paletten (*.gpl *.css *.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>GIMP palette (*.gpl)</source>
        <translation>GIMP-Palette (*.gpl)</translation>
    </message>
    <message>
        <source>CSS custom properties (*.css)</source>
        <translation>CSS Custom Properties (*.css)</translation>
    </message>
    <message>
        <source>Plain text, one colour a line as %1 (*.txt)</source>
        <translation>Reiner Text, eine Farbe je Zeile als %1 (*.txt)</translation>
    </message>
    <message>
        <source>the custom format</source>
        <translation>das eigene Format</translation>
    </message>
    <message>
        <source>Export Palette</source>
        <translation>Palette exportieren</translation>
    </message>
    <message>
        <source>Added the colour to %1</source>
        <translation>Die Farbe zu %1 hinzugefügt</translation>
    </message>
    <message numerus="yes">
        <source>Added %n colours to %1</source>
        <translation>
            <numerusform>%n Farbe zu %1 hinzugefügt</numerusform>
            <numerusform>%n Farben zu %1 hinzugefügt</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete the empty palette %1?</source>
        <translation>Die leere Palette %1 löschen?</translation>
    </message>
    <message>
        <source>Delete the palette %1 and its one colour?</source>
        <translation>Die Palette %1 und ihre eine Farbe löschen?</translation>
    </message>
    <message>
        <source>Imported one colour from %1</source>
        <translation>Eine Farbe aus %1 importiert</translation>
    </message>
    <message>
        <source>Exported one colour to %1</source>
        <translation>Eine Farbe nach %1 exportiert</translation>
    </message>
</context>
<context>
    <name>Palettes</name>
    <message>
        <source>there is no palette %1</source>
        <translation>es gibt keine Palette %1</translation>
    </message>
    <message>
        <source>neither XDG_DATA_HOME nor HOME names a folder</source>
        <translation>weder XDG_DATA_HOME noch HOME nennt einen Ordner</translation>
    </message>
    <message>
        <source>there is already a palette %1</source>
        <translation>es gibt schon eine Palette %1</translation>
    </message>
    <message>
        <source>the palette %1 is unchanged</source>
        <translation>die Palette %1 ist unverändert</translation>
    </message>
    <message>
        <source>%1 is not a GIMP palette</source>
        <translation>%1 ist keine GIMP-Palette</translation>
    </message>
    <message>
        <source>a palette needs a name</source>
        <translation>eine Palette braucht einen Namen</translation>
    </message>
    <message>
        <source>a palette&apos;s name cannot hold &quot;/&quot;</source>
        <translation>der Name einer Palette kann kein „/“ enthalten</translation>
    </message>
    <message>
        <source>a palette&apos;s name cannot start with &quot;.&quot;</source>
        <translation>der Name einer Palette kann nicht mit „.“ beginnen</translation>
    </message>
    <message>
        <source>a palette&apos;s name cannot hold a line break, a tab or another control character</source>
        <translation>der Name einer Palette kann keinen Zeilenumbruch, keinen Tabulator und kein anderes Steuerzeichen enthalten</translation>
    </message>
    <message>
        <source>a palette&apos;s name cannot start or end with a blank</source>
        <translation>der Name einer Palette kann nicht mit einem Leerzeichen beginnen oder enden</translation>
    </message>
    <message>
        <source>a palette&apos;s name is at most %1 bytes long</source>
        <translation>der Name einer Palette ist höchstens %1 Bytes lang</translation>
    </message>
    <message>
        <source>not a GIMP palette (the first line is not &quot;GIMP Palette&quot;)</source>
        <translation>keine GIMP-Palette (die erste Zeile ist nicht „GIMP Palette“)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is neither a colour (red, green and blue 0 to 255, then a name) nor a comment</source>
        <translation>„%1“ ist weder eine Farbe (Rot, Grün und Blau von 0 bis 255, dann ein Name) noch ein Kommentar</translation>
    </message>
    <message>
        <source>a comment is never closed</source>
        <translation>ein Kommentar wird nie geschlossen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a colour (%2)</source>
        <translation>„%1“ ist keine Farbe (%2)</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>the palette %1 cannot be read</source>
        <translation>die Palette %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the home folder %1 does not exist</source>
        <translation>der persönliche Ordner %1 existiert nicht</translation>
    </message>
    <message>
        <source>the folder %1 could not be made (%2)</source>
        <translation>der Ordner %1 konnte nicht angelegt werden (%2)</translation>
    </message>
    <message>
        <source>the palette %1 is not made</source>
        <translation>die Palette %1 ist nicht angelegt</translation>
    </message>
    <message>
        <source>the colour is not added to the palette %1</source>
        <translation>die Farbe ist der Palette %1 nicht hinzugefügt</translation>
    </message>
    <message>
        <source>the colours are not added to the palette %1</source>
        <translation>die Farben sind der Palette %1 nicht hinzugefügt</translation>
    </message>
    <message>
        <source>another program has changed the palette %1 meanwhile</source>
        <translation>ein anderes Programm hat die Palette %1 inzwischen geändert</translation>
    </message>
    <message>
        <source>the palette %1 is not renamed</source>
        <translation>die Palette %1 ist nicht umbenannt</translation>
    </message>
    <message>
        <source>%1 could not be renamed (%2)</source>
        <translation>%1 konnte nicht umbenannt werden (%2)</translation>
    </message>
    <message>
        <source>the palette %1 is not deleted</source>
        <translation>die Palette %1 ist nicht gelöscht</translation>
    </message>
    <message>
        <source>%1 could not be removed (%2)</source>
        <translation>%1 konnte nicht entfernt werden (%2)</translation>
    </message>
    <message>
        <source>the file holds no colour</source>
        <translation>die Datei enthält keine Farbe</translation>
    </message>
</context>
<context>
    <name>PickCommand</name>
    <message>
        <source>a minute</source>
        <translation>einer Minute</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message numerus="yes">
        <source>%n seconds</source>
        <translation>
            <numerusform>%n Sekunde</numerusform>
            <numerusform>%n Sekunden</numerusform>
        </translation>
    </message>
    <message>
        <source>the desktop&apos;s colour picker gave no answer in %1</source>
        <translation>die Farbauswahl der Arbeitsumgebung gab in %1 keine Antwort</translation>
    </message>
    <message>
        <source>the desktop&apos;s colour picker ended without a colour</source>
        <translation>die Farbauswahl der Arbeitsumgebung endete ohne Farbe</translation>
    </message>
    <message>
        <source>the desktop&apos;s colour picker gave no colour: %1</source>
        <translation>die Farbauswahl der Arbeitsumgebung lieferte keine Farbe: %1</translation>
    </message>
    <message>
        <source>the desktop did not share the screen in %1</source>
        <translation>die Arbeitsumgebung gab den Bildschirm in %1 nicht frei</translation>
    </message>
    <message>
        <source>the desktop did not share the screen</source>
        <translation>die Arbeitsumgebung gab den Bildschirm nicht frei</translation>
    </message>
    <message>
        <source>no screen cast: %1</source>
        <translation>keine Bildschirmübertragung: %1</translation>
    </message>
    <message>
        <source>this desktop offers no colour picker to programs</source>
        <translation>diese Arbeitsumgebung bietet Programmen keine Farbauswahl</translation>
    </message>
    <message>
        <source>the desktop did not say in %1 whether it has a colour picker</source>
        <translation>die Arbeitsumgebung sagte in %1 nicht, ob sie eine Farbauswahl hat</translation>
    </message>
    <message>
        <source>; and without Xwayland the screen cast cannot be picked from</source>
        <translation>; und ohne Xwayland lässt sich aus der Bildschirmübertragung nicht aufnehmen</translation>
    </message>
    <message>
        <source>the screen cannot be read here</source>
        <translation>der Bildschirm ist hier nicht lesbar</translation>
    </message>
    <message>
        <source>cannot pick: %1</source>
        <translation>Aufnahme nicht möglich: %1</translation>
    </message>
    <message>
        <source>cannot keep the colour on the clipboard: %1</source>
        <translation>die Farbe kann nicht in der Zwischenablage bleiben: %1</translation>
    </message>
    <message>
        <source>no display is set (DISPLAY and WAYLAND_DISPLAY are empty)</source>
        <translation>keine Anzeige gesetzt (DISPLAY und WAYLAND_DISPLAY sind leer)</translation>
    </message>
    <message>
        <source>Qt&apos;s platform &quot;%1&quot; shows no screen</source>
        <translation>die Qt-Plattform &quot;%1&quot; zeigt keinen Bildschirm</translation>
    </message>
</context>
<context>
    <name>PickHistory</name>
    <message>
        <source>neither XDG_STATE_HOME nor HOME names a folder</source>
        <translation>weder XDG_STATE_HOME noch HOME nennt einen Ordner</translation>
    </message>
    <message>
        <source>the home folder %1 does not exist</source>
        <translation>der persönliche Ordner %1 existiert nicht</translation>
    </message>
    <message>
        <source>the folder %1 could not be made (%2)</source>
        <translation>der Ordner %1 konnte nicht angelegt werden (%2)</translation>
    </message>
    <message>
        <source>the pick is not kept in the history</source>
        <translation>die Farbe wird nicht im Verlauf gespeichert</translation>
    </message>
    <message>
        <source>the history cannot be read</source>
        <translation>der Verlauf kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the history is unchanged</source>
        <translation>der Verlauf bleibt unverändert</translation>
    </message>
</context>
<context>
    <name>ReadingSpace</name>
    <message>
        <source>monitor %1</source>
        <translation>Monitor %1</translation>
    </message>
    <message>
        <source>monitor %1 (%2)</source>
        <translation>Monitor %1 (%2)</translation>
    </message>
    <message>
        <source>a profile without a name</source>
        <translation>ein Profil ohne Namen</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>Colours read as sRGB through %1, the colour profile of %2</source>
        <translation>Farben als sRGB gelesen über %1, das Farbprofil von %2</translation>
    </message>
    <message>
        <source>The colour profile of %1 (%2) cannot be used, %3: colours there are read as the screen stores them</source>
        <translation>Das Farbprofil von %1 (%2) ist nicht verwendbar, %3: Farben dort werden so gelesen, wie der Bildschirm sie speichert</translation>
    </message>
    <message>
        <source>No colour profile for %1 (%2 is not set): colours there are read as the screen stores them</source>
        <translation>Kein Farbprofil für %1 (%2 ist nicht gesetzt): Farben dort werden so gelesen, wie der Bildschirm sie speichert</translation>
    </message>
    <message>
        <source>the colour profile of %1 (%2) cannot be used, %3: the colour is the screen&apos;s value</source>
        <translation>das Farbprofil von %1 (%2) ist nicht verwendbar, %3: die Farbe ist der Wert des Bildschirms</translation>
    </message>
    <message>
        <source>no colour profile for %1 (%2 is not set): the colour is the screen&apos;s value</source>
        <translation>kein Farbprofil für %1 (%2 ist nicht gesetzt): die Farbe ist der Wert des Bildschirms</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>kein Ordner</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>no such folder</source>
        <translation>Ordner nicht vorhanden</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>das Dateisystem ist schreibgeschützt</translation>
    </message>
    <message>
        <source>%1 could not be read</source>
        <translation>%1 konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <translation>%1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the folder %1 could not be opened</source>
        <translation>der Ordner %1 konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the folder %1 could not be written to</source>
        <translation>in den Ordner %1 konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>%1 is read-only</source>
        <translation>%1 ist schreibgeschützt</translation>
    </message>
    <message>
        <source>%1 belongs to someone else</source>
        <translation>%1 gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>%1 is larger than %2</source>
        <translation>%1 ist größer als %2</translation>
    </message>
    <message>
        <source>another program has held %1 locked for too long</source>
        <translation>ein anderes Programm hält %1 zu lange gesperrt</translation>
    </message>
    <message>
        <source>%1 was left as it was</source>
        <translation>%1 blieb unverändert</translation>
    </message>
</context>
<context>
    <name>Screen</name>
    <message>
        <source>cannot reach the X display &quot;%1&quot;; using the Wayland display &quot;%2&quot;</source>
        <translation>die X-Anzeige &quot;%1&quot; ist nicht erreichbar; die Wayland-Anzeige &quot;%2&quot; wird verwendet</translation>
    </message>
</context>
<context>
    <name>ScreenCast</name>
    <message>
        <source>it holds no pixels</source>
        <translation>es enthält keine Pixel</translation>
    </message>
    <message>
        <source>it is %1 x %2 pixels</source>
        <translation>es ist %1 x %2 Pixel groß</translation>
    </message>
    <message>
        <source>its rows are shorter than it is wide</source>
        <translation>seine Zeilen sind kürzer als seine Breite</translation>
    </message>
    <message>
        <source>the desktop did not answer the request to %1 within %2</source>
        <translation>die Arbeitsumgebung hat die Bitte, %1, nicht innerhalb von %2 beantwortet</translation>
    </message>
    <message>
        <source>the desktop&apos;s answer held a monitor no screen has (%1 x %2 pixels at %3, %4)</source>
        <translation>die Antwort der Arbeitsumgebung enthielt einen Monitor, den kein Bildschirm hat (%1 x %2 Pixel bei %3, %4)</translation>
    </message>
    <message>
        <source>a screen cast is already open</source>
        <translation>eine Bildschirmfreigabe ist bereits offen</translation>
    </message>
    <message>
        <source>there is no session bus</source>
        <translation>es gibt keinen Sitzungsbus</translation>
    </message>
    <message>
        <source>screen cast</source>
        <translation>Bildschirmfreigabe</translation>
    </message>
    <message>
        <source>the desktop portal offers no screen cast</source>
        <translation>das Desktop-Portal bietet keine Bildschirmfreigabe an</translation>
    </message>
    <message>
        <source>the desktop&apos;s screen cast cannot show monitors</source>
        <translation>die Bildschirmfreigabe der Arbeitsumgebung kann keine Monitore zeigen</translation>
    </message>
    <message>
        <source>the desktop&apos;s screen cast does not tell where the pointer is</source>
        <translation>die Bildschirmfreigabe der Arbeitsumgebung sagt nicht, wo der Mauszeiger ist</translation>
    </message>
    <message>
        <source>open a screen cast</source>
        <translation>eine Bildschirmfreigabe zu öffnen</translation>
    </message>
    <message>
        <source>opening a session</source>
        <translation>Öffnen einer Sitzung</translation>
    </message>
    <message>
        <source>the desktop portal gave no session</source>
        <translation>das Desktop-Portal hat keine Sitzung geliefert</translation>
    </message>
    <message>
        <source>the screen cast was not allowed</source>
        <translation>die Bildschirmfreigabe wurde nicht erlaubt</translation>
    </message>
    <message>
        <source>the desktop ended the screen cast while %1 (code %2)</source>
        <translation>die Arbeitsumgebung hat die Bildschirmfreigabe beim %1 beendet (Code %2)</translation>
    </message>
    <message>
        <source>choose the monitors to share</source>
        <translation>die freizugebenden Monitore zu wählen</translation>
    </message>
    <message>
        <source>choosing the monitors</source>
        <translation>Wählen der Monitore</translation>
    </message>
    <message>
        <source>share the screen</source>
        <translation>den Bildschirm freizugeben</translation>
    </message>
    <message>
        <source>starting</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>the screen cast holds no monitor</source>
        <translation>die Bildschirmfreigabe enthält keinen Monitor</translation>
    </message>
    <message>
        <source>the desktop did not hand over the shared screen within %1</source>
        <translation>die Arbeitsumgebung hat den freigegebenen Bildschirm nicht innerhalb von %1 übergeben</translation>
    </message>
    <message>
        <source>the desktop gave no screen cast to read</source>
        <translation>die Arbeitsumgebung hat keine lesbare Bildschirmfreigabe geliefert</translation>
    </message>
    <message>
        <source>the screen cast could not be opened</source>
        <translation>die Bildschirmfreigabe konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the screen cast was stopped</source>
        <translation>die Bildschirmfreigabe wurde angehalten</translation>
    </message>
    <message>
        <source>the desktop closed the screen cast</source>
        <translation>die Arbeitsumgebung hat die Bildschirmfreigabe geschlossen</translation>
    </message>
    <message>
        <source>the desktop ended the screen cast</source>
        <translation>die Arbeitsumgebung hat die Bildschirmfreigabe beendet</translation>
    </message>
    <message>
        <source>the screen cast stopped</source>
        <translation>die Bildschirmfreigabe wurde beendet</translation>
    </message>
    <message>
        <source>the screen cast&apos;s latest picture could not be read: %1</source>
        <translation>das neueste Bild der Bildschirmfreigabe ist nicht lesbar: %1</translation>
    </message>
    <message>
        <source>the desktop is already being asked to share the screen</source>
        <translation>die Arbeitsumgebung wird bereits gebeten, den Bildschirm freizugeben</translation>
    </message>
    <message>
        <source>the screen cast ended before its first picture%1</source>
        <translation>die Bildschirmfreigabe endete vor ihrem ersten Bild%1</translation>
    </message>
    <message>
        <source>the screen cast sent no picture this program can read within %1%2</source>
        <translation>die Bildschirmfreigabe hat innerhalb von %1 kein Bild gesendet, das dieses Programm lesen kann%2</translation>
    </message>
    <message>
        <source>its connection to PipeWire failed (%1)</source>
        <translation>ihre Verbindung zu PipeWire ist abgebrochen (%1)</translation>
    </message>
    <message>
        <source>its stream failed (%1)</source>
        <translation>ihr Datenstrom ist fehlgeschlagen (%1)</translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation>ohne Angabe von Gründen</translation>
    </message>
    <message>
        <source>its stream was disconnected</source>
        <translation>ihr Datenstrom wurde getrennt</translation>
    </message>
    <message>
        <source>it is not a picture this program reads</source>
        <translation>es ist kein Bild, das dieses Programm liest</translation>
    </message>
    <message>
        <source>its pixel format is not one this program reads</source>
        <translation>sein Pixelformat kann dieses Programm nicht lesen</translation>
    </message>
    <message>
        <source>it came before its format</source>
        <translation>es kam vor seinem Format</translation>
    </message>
    <message>
        <source>it lies in memory this program cannot read</source>
        <translation>es liegt in Speicher, den dieses Programm nicht lesen kann</translation>
    </message>
    <message>
        <source>it is stored bottom-up</source>
        <translation>es ist von unten nach oben gespeichert</translation>
    </message>
    <message>
        <source>it is smaller than its size says</source>
        <translation>es ist kleiner, als seine Größe angibt</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Qt&apos;s platform plugin &quot;%1&quot; is not installed</source>
        <translation>das Qt-Plattform-Plugin &quot;%1&quot; ist nicht installiert</translation>
    </message>
    <message>
        <source>no display is set (DISPLAY and WAYLAND_DISPLAY are empty)</source>
        <translation>keine Anzeige gesetzt (DISPLAY und WAYLAND_DISPLAY sind leer)</translation>
    </message>
    <message>
        <source>no X display is set (DISPLAY is empty)</source>
        <translation>keine X-Anzeige gesetzt (DISPLAY ist leer)</translation>
    </message>
    <message>
        <source>cannot reach the X display &quot;%1&quot;</source>
        <translation>die X-Anzeige &quot;%1&quot; ist nicht erreichbar</translation>
    </message>
    <message>
        <source>cannot reach the Wayland display &quot;%1&quot;</source>
        <translation>die Wayland-Anzeige &quot;%1&quot; ist nicht erreichbar</translation>
    </message>
    <message>
        <source>the Qt platform &quot;%1&quot; could not start</source>
        <translation>die Qt-Plattform &quot;%1&quot; konnte nicht starten</translation>
    </message>
    <message>
        <source>no display could be opened</source>
        <translation>keine Anzeige konnte geöffnet werden</translation>
    </message>
</context>
</TS>
