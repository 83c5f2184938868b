// The fixed tooltip of every parameter control: its name, a colon, what it does and,
// where the control can also be played in the window picture, where.

#include "editor/OrukQuarinEditor.h"
#include "model/ParamIndex.h"

#include <iterator>

namespace pid = oruk::quarin::pid;

namespace
{
// One text per table parameter, in table order. The LFO rows (54 to 68) are empty here:
// their texts are shared by the three LFOs and assembled below.
const char* const kTips[] = {
    // 0..7: LA LUZ
    "LUZ: the synth, on / off (OFF keeps every setting). Light that is made: a choir, an organ, glass, breath, a halo of sines",
    "MODEL: CORO (a choir: breath through vowels, straight tone), ÓRGANO (pipes in stone), CRISTAL (bowed glass), ALIENTO (wind through the nave), HALO (a cloud of sines). No FM anywhere",
    "FORM: the model's own shape. CORO: the VOWEL (U O A E I). ÓRGANO: the STOPS (one flute .. full plenum). CRISTAL: the GLASS (a glass harmonica .. bowls). ALIENTO: the AIR (airy .. whistled). HALO: the PARTIALS (low .. high)",
    "VOICES: how many voices sing every note (1 .. 8), tuned apart by SPREAD. More voices, a fuller choir",
    "SPREAD: how far apart the voices of one note are tuned (0 .. 40 cents). 0 = all on the note, high = a wide, beating choir",
    "BREATH: how much air rides on the tone (0 = clean .. 100 % = mostly breath)",
    "MOTION: each voice wanders on its own, slowly (never a vibrato); CRISTAL: how fast its pairs beat; HALO: how its partials come and go",
    "OCTAVE: moves LA LUZ up or down in whole octaves (-2 .. +2 OCT)",
    // 8..18: LA VOZ
    "VOZ: your sample, on / off (OFF keeps every setting and the sample)",
    "MODE: LOOP (plays and loops from START, the seam crossfaded), STRETCH (grains walk through at SCAN: held for minutes without changing pitch), FREEZE (one moment held for good), SMEAR (the recording dissolves into a cloud)",
    "START: where in your recording LA VOZ begins (0 = its first moment .. 100 % = its end). FREEZE holds this moment",
    "LENGTH: how much of the recording from START is played and looped (2 .. 100 %)",
    "SCAN (STRETCH): how fast the grains walk through the loop. 0 = still, 100 % = as fast as it was recorded",
    "GRAIN: how long each grain lasts (20 ms .. 1 s). Short = grainy and close, long = smooth and slow",
    "SMEAR: how far the grains scatter from where they belong (0 = in place .. 100 % = a cloud). In SMEAR mode the recording dissolves",
    "DENSITY: how many grains overlap at once (0 = sparse .. 100 % = thick)",
    "XFADE (LOOP): how long the loop's seam is crossfaded (0 = a cut .. 50 % of the loop)",
    "ROOT: the note your recording is. Play that key and you hear it as it was. A preset never changes it",
    "TUNE: moves your recording up or down on top of ROOT (-24 .. +24 semitones)",
    // 19..24: EL VIDRIO
    "VIDRIO: the coloured glass every voice passes through, on / off (OFF keeps every setting)",
    "TINT: where the glass's three colour peaks sit: 200 Hz amber .. 4 kHz blue. In the window: drag round the rose",
    "DEPTH: how much of the light is the glass's colour (0 clear .. 100 % deep). On LA VOZ it makes any recording sing. In the window: in / out on the rose",
    "LIGHT: how much light comes through (a gentle low-pass, 300 Hz .. 18 kHz). In the window: the sun",
    "BLOOM: the light opens with every note. 0 = always LIGHT; 100 % = a note starts up to three octaves darker and blooms open as it swells",
    "LOW CUT: takes away the lowest rumble before the glass (20 .. 600 Hz)",
    // 25..31: EL ALIENTO
    "ATTACK: how long a note takes to arrive (5 ms .. 20 s). In the window: drag the sky",
    "DECAY: how long a note takes to settle from its peak to SUSTAIN (50 ms .. 20 s)",
    "SUSTAIN: the level a held note settles at (0 .. 100 %)",
    "RELEASE: how long a note takes to fade after you let go (50 ms .. 30 s)",
    "VELOCITY: how much how hard you play changes how loud a note is (0 = every note the same .. 100 % = fully by touch)",
    "DRIFT: each note strays a little in pitch, level and place, like singers never quite together (0 = exact .. 100 % = loose)",
    "WIDTH: how far the voices spread across left and right (0 = mono .. 100 % = wide)",
    // 32..37: EL ESPACIO
    "ESPACIO: the space, on / off (OFF keeps every setting)",
    "TYPE: HALL, ROOM, PLATE, SPRING, SHIMMER (an octave up, fed back), CLOUD (the suite's spaces)",
    "SIZE: how big the space is (0 = a small room .. 100 % = a cathedral)",
    "DECAY: how long the space rings (0.5 .. 30 s). In the window: the shafts' length (drag them sideways)",
    "PRE-DELAY: a pause before the space answers (0 .. 250 ms): longer keeps the notes clear of their echo",
    "MIX: 0 = no space, 100 % = only the space (none of the dry pad). In the window: the shafts (drag up / down)",
    // 38..41: THE MIXER
    "LUZ LEVEL: how loud the synth (LA LUZ) is in THE MIXER (0 .. 100 %)",
    "VOZ LEVEL: how loud your sample (LA VOZ) is in THE MIXER (0 .. 100 %)",
    "OUT: the level of everything QUARIN plays (-24 .. +12 dB)",
    "HOLD: the notes keep sounding after you let go. Play a new chord (with no key down) and the old one lets go. Press again (or Esc, or double-click the window) to let everything go. No preset holds or lets go",
    // 42..53: VAIVÉN, TEMPO, PAD, MIX LOCK
    "VAIVÉN: ON = the sound crosses between SHORES (A is the knobs now, B .. H are presets you took). THE MIXER and the LFOs never cross: they stay on your knobs (the LFOs keep moving on top). Every knob's lit ring shows what is heard. OFF = the knobs alone; the shores stay",
    "VAIVÉN: where the ferry goes, from shore A to the last shore of the route. It gets there in CROSSING time",
    "ROUTE: how many shores the ferry crosses between (2 .. 8 SHORES: A and the next ones, B .. H)",
    "TIDE: ON = the ferry crosses by itself, out and back, in time with the song (at TIDE RATE, in TIDE SHAPE); OFF = you move it with the knob",
    "TIDE RATE: how long the tide takes for one trip out and back, in time with the song (1/4 .. 64 BARS)",
    "TIDE SHAPE: SINE = always crossing, out and back. RAMP = out, then a cut back to A. STEP = a cut to each shore. HOLD = waits at each shore, then crosses",
    "CROSSING: how long the ferry takes to reach a new place, in time with the song (CUT = at once .. 16 BARS)",
    "TEMPO: the app's own clock for the LFOs and VAIVÉN's tide (in a DAW, QUARIN follows the song)",
    "PAD: the shores on a square instead of a line. Corners W (the knobs), X (B), Y (C), Z (D): drag the puck and the sound blends between all four. TIDE carries the puck: SINE a circle, RAMP a figure 8, STEP each corner, HOLD around the corners",
    "PAD X: the puck's place from left to right on the square (0 .. 100 %)",
    "PAD Y: the puck's place from bottom to top on the square (0 .. 100 %)",
    "MIX LOCK: on = loading a preset leaves THE MIXER as it is (LUZ, VOZ, OUT), so your levels stay put while you browse",
    // 54..68: LFO 1, 2, 3
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    // 69..85: EÓLICA, CORTEJO, ASCENSIÓN, PEREGRINO
    "EÓLICA: the aeolian harp. Twelve strings, one per note name, that tune themselves to the chord you hold: your notes set their own strings ringing, a breath of wind keeps them humming, and they ring on after you let go. OFF keeps every setting. In the window: the harp on the left",
    "RING: how long the harp's strings ring on after their note (0.5 .. 20 s). In the window: the harp (drag up / down)",
    "BRIGHT: what the strings are made of (0 = gut, soft and dark .. 100 % = wire, bright). In the window: the harp (drag sideways)",
    "MIX: how much of the harp you hear with the pad (0 .. 100 %)",
    "CORTEJO: the procession. Three copies of the pad walk round each other, each on a slow walk and a fast shiver (the string machines' ensemble, not a two-voice chorus). OFF keeps every setting. In the window: the rose's ghost frames",
    "DEPTH: how far the three copies walk from the pad (0 .. 100 %). In the window: the frames (drag up / down)",
    "RATE: how fast they walk (0 = a slow walk .. 100 % = a shiver). In the window: the frames (drag sideways)",
    "MIX: how much of the procession you hear with the pad (0 .. 100 %)",
    "ASCENSIÓN: the endless rise. The pad itself climbs an octave, again and again, fading in at the bottom and out at the top, so it rises forever and never arrives (turn RISE below 0 and it falls forever). OFF keeps every setting. In the window: the motes rising",
    "RISE: how fast it climbs (0 .. 100 %); below 0 it falls instead (-100 % .. 0). In the window: the motes (drag up / down)",
    "HEIGHT: how high the rising copies reach above the pad (0 .. 100 %). In the window: the motes (drag sideways)",
    "MIX: how much of the endless rise you hear with the pad (0 .. 100 %)",
    "PEREGRINO: the pilgrim echo, left and right in time with the song. Each repeat walks further off (blurred, darker, a hair out of time) until the echoes stop being echoes and become pad. OFF keeps every setting. In the window: the rose's echoes drifting right",
    "ECHO TIME: the time between repeats, in time with the song (1/8 .. 2 BARS, . = dotted)",
    "REPEAT (feedback): how many times the echo comes back (0 = once .. 95 % = on and on). In the window: the echoes (drag up / down)",
    "WALK: how far each repeat walks off (0 = clean repeats .. 100 % = a cloud each). In the window: the echoes (drag sideways)",
    "MIX: how much of the echoes you hear with the pad (0 .. 100 %)",
    // 86..109: MANTO, SUSURRO, CAMPANARIO, RESPIRO, BOCA, VELADORA
    "MANTO: a veil. The pad's spectrum is held like cloth: it rises with the sound and falls slowly over BLUR, so a chord lingers as a coloured haze after it changes. OFF keeps every setting. In the window: the mist over the land",
    "BLUR: how long the veil lingers after the sound changes (0.1 .. 12 s). In the window: the mist (drag up / down)",
    "SHIMMER: how much the veil glitters as it hangs (0 = still cloth .. 100 % = shimmering). In the window: the mist (drag sideways)",
    "MIX: how much of the veil you hear with the pad (0 .. 100 %)",
    "SUSURRO: the whispering gallery. Whispers of the pad travel round a dome, circling you: in front clear, behind darker. OFF keeps every setting. In the window: the dome's arc over everything",
    "DOME: how big the dome is: the whispers further apart (0 = a chapel .. 100 % = a great dome). In the window: the dome (drag up / down)",
    "TURN: how fast the whispers go round you, either way (-100 % .. +100 %; 0 = they stand still). In the window: the dome (drag sideways)",
    "MIX: how much of the whispers you hear with the pad (0 .. 100 %)",
    "CAMPANARIO: the bell tower. Every new note strikes a church bell tuned to the lowest note you hold (hum, minor third, fifth, nominal), and the last bell rings on in its own tuning. OFF keeps every setting. In the window: the tower on the right",
    "TOLL: how long a bell rings on (1 .. 20 s). In the window: the tower (drag up / down)",
    "BRONZE: the bell's metal (0 = old and dark .. 100 % = new and bright). In the window: the tower (drag sideways)",
    "MIX: how loud the bells are with the pad (0 .. 100 %)",
    "RESPIRO: the pad breathes. In for a while, out for longer, a pause at the bottom, no two breaths the same: the level and the light swell together. OFF keeps every setting. In the window: the stone arch breathing",
    "PACE: how fast it breathes (0 = asleep, one breath in 16 s .. 100 % = running, one in 2 s). In the window: the arch (drag sideways)",
    "DEPTH: how deep each breath goes: how far the level falls between breaths (0 .. 100 %). In the window: the arch (drag up / down)",
    "OPEN: how much the light closes as the pad breathes out (0 = the level only .. 100 % = six octaves darker at the bottom)",
    "BOCA: a mouth. Any sound (your sample, the organ, the glass) made to sing vowels, U O A E I; MOVE lets the mouth wander like a singer. OFF keeps every setting. In the window: the lips in the sky",
    "VOWEL: the vowel the mouth sings (U O A E I). In the window: the lips (drag sideways)",
    "MOVE: how much the mouth wanders between vowels by itself (0 = still .. 100 % = always moving). In the window: the lips (drag up / down)",
    "MIX: how much of the singing mouth you hear instead of the plain pad (0 .. 100 %)",
    "VELADORA: a candle. The light flickers like a flame (a slow lean, a quick flutter, never a steady tremolo); GLOW warms it. OFF keeps every setting. In the window: the candle by the window",
    "FLAME: how much the flame flickers (0 = a calm flame .. 100 % = a lively one). In the window: the candle (drag up / down)",
    "DRAFT: the air round the candle (0 = a still church .. 100 % = an open door: quicker, wider flicker). In the window: the candle (drag sideways)",
    "GLOW: how warm the candle's light makes the pad (0 .. 100 %)",
    // 110..117: LA CELOSÍA
    "CELOSÍA: the filter, every voice its own (after EL VIDRIO). Named for the carved lattice that filters a church's light. OFF keeps every setting. In the window: the lattice on the land, under the light",
    "FILTER TYPE: LOW 24 (a steep low-pass), LOW 12 (a gentle one), BAND (only around CUTOFF), HIGH (a high-pass), NOTCH (all but CUTOFF)",
    "CUTOFF: where the filter cuts (20 Hz .. 20 kHz). In the window: the lattice (drag up / down)",
    "RES: how much the filter rings at CUTOFF (0 = smooth .. 100 % = a singing peak). In the window: the lattice (drag sideways)",
    "ENV: how far each note's filter envelope moves CUTOFF, up or down (-100 % .. +100 %, up to six octaves), at FILTER ATTACK and RELEASE",
    "ATTACK: how long the filter envelope takes to open (5 ms .. 20 s)",
    "RELEASE: how long the filter envelope takes to close after you let go (50 ms .. 30 s)",
    "KEY: how much CUTOFF follows the note you play (0 = the same for every note .. 100 % = it moves with the keys)",
};
// The count is checked at compile time because controlTip uses a parameter's index directly as a
// position in this array. It catches a row left out or added, and also a lost comma, since C++
// joins two neighbouring string literals into one and the array comes out one entry short. The
// empty LFO rows count too, so they have to stay as placeholders. Two swapped rows still pass, so
// order has to be kept by hand. The 118 is written out, not taken from the parameter table: a new
// parameter means a new text and a new number here.
static_assert (std::size (kTips) == 118, "one text per table parameter");

// The tail of the tooltip for an LFO's switch. It begins with the colon because controlTip puts
// the LFO's own number in front, which gives the same "name, colon, text" form as the rows of the
// table. The accented É makes this a UTF-8 literal, so it has to be converted with fromUTF8 before
// it is joined to other text.
const char* const kLfoRest = ": on / off (OFF keeps every setting). It moves its TARGET up and down, locked to the song, on top of the knob (and of VAIVÉN): the knob's lit ring shows where it is";

// The four LFO rows that follow the switch, in the order the parameters have within one LFO.
// controlTip picks them by position alone, so a text moved here would turn up on the wrong knob.
// The order can be checked against hintFor, which reads the target at base + 3: that is row 3, and
// row 3 minus one is entry 2, TARGET. These texts name no LFO number, as the same one serves all
// three.
const char* const kLfoShared[] = {
    "WAVE: SINE, TRIANGLE, SQUARE, SAW (falls), RAMP (climbs); RANDOM: a new height every cycle, held; DRIFT: random heights, wandered between. The random waves roll the same dice every time the song comes round",
    "RATE: how long one cycle takes, in time with the song (1/32 .. 16 BARS, T = triplet). With RANDOM: how often it picks a new height",
    "TARGET: the knob this LFO moves. Two LFOs on one knob add up. A module's knob moves only while that module is ON",
    "DEPTH: how far it moves the knob, either way (100 % = the whole knob, top to bottom). Below 0 it moves the other way round",
};
} // namespace

// Builds the text from the index alone: it reads neither the parameters' values nor any state of
// the editor, so the same index gives the same text at any time. The index is first brought into
// range, then the LFO block is answered from the shared texts, and whatever is left comes straight
// from kTips. Each call returns a new string of its own, so the caller needn't care how long the
// tables live.
juce::String OrukQuarinEditor::controlTip (int index)
{
    // Keeps the lookup below inside the array whatever comes in: -1 becomes 0 and shows the LUZ
    // text, 500 becomes 117 and shows the last one, KEY. A wrong index therefore shows up as a
    // wrong tooltip and not as a crash. The cast is needed because std::size gives an unsigned
    // size_t, while jlimit wants its three arguments in one type; signed arithmetic also lets a
    // negative index compare as less than 0.
    index = juce::jlimit (0, (int) std::size (kTips) - 1, index);
    // This has to come before the plain lookup, because kTips holds only empty strings for these
    // rows and the control would be left without a tooltip. Both ends are included: 54 is the
    // first LFO's switch and 68 the third one's depth, while 53 (MIX LOCK) and 69 (EÓLICA) go to
    // the table. It relies on the fifteen LFO parameters lying together with nothing else between
    // them.
    if (index >= pid::lfo1On && index <= pid::lfo3Depth)
    {
        // Counts from the start of the block and splits the distance into which LFO and which of
        // its rows. For index 61 the distance is 7, so 7 / 5 gives LFO 1 counted from zero, the
        // one labelled LFO 2. The 5 is the number of parameters in one LFO and must agree with
        // lfo2On - lfo1On, the step that hintFor and tickScopes use; giving the LFOs another
        // parameter means changing it here and on the next line.
        const int lfo = (index - pid::lfo1On) / 5;
        // The remainder is the place within that LFO: 0 the switch, 1 WAVE, 2 RATE, 3 TARGET, 4
        // DEPTH. Index 61 leaves 7 % 5 = 2, so it gets the RATE text. The range test above keeps
        // the distance between 0 and 14, so the remainder is never negative.
        const int row = (index - pid::lfo1On) % 5;
        // Only the switch names its LFO, so it is put together here instead of being looked up.
        // The number is counted from one for the reader: index 59 gives lfo 1 and row 0, and the
        // text starts with "LFO 2: on / off".
        if (row == 0)
            return "LFO " + juce::String (lfo + 1) + juce::String::fromUTF8 (kLfoRest);
        // Row 0 has already returned, so row is 1 to 4 here and row - 1 stays within the four
        // shared entries. Without that earlier return the switch would read the entry before the
        // array. Indices 55, 60 and 65 all arrive at entry 0, the WAVE text.
        return juce::String::fromUTF8 (kLfoShared[row - 1]);
    }
    // The texts hold accented names such as ÓRGANO and CORTEJO's neighbour ASCENSIÓN, which take
    // two bytes for one letter in UTF-8. The plain juce::String constructor for a char pointer
    // expects ASCII and would not read those bytes as one letter, hence fromUTF8. The accents are
    // typed directly into the literals, so this source has to be saved and compiled as UTF-8,
    // unlike hintFor, which spells its É out in escaped bytes.
    return juce::String::fromUTF8 (kTips[index]);
}
