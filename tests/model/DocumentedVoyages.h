/*
 * Holds a table of 25 voyages as one UTF-8 string literal, in a form that a test can compare with
 * what the program builds. Rows 0 to 15 are TEMPLATES and rows 16 to 24 are PRESETS. Each row
 * carries twelve short settings and a description, then a varying number of shore lines. The
 * layout lets a reader split the text into lines, split each line at its tabs, and take everything
 * after the thirteenth field as shores. A TEMPLATES shore line lists parameter changes and ends in
 * a label, while a PRESETS shore line names a whole preset.
 */
#pragma once

// The factory voyages as the instrument documents them, one per line, fields separated by tabs:
// number, name, kind, shores, route, tide, tide rate, tide shape, crossing, pad, pad x, pad y,
// description, then the shore lines.

namespace oruk::quarin::fixture
{

// The literal opens with a newline, so its first line is empty and must be dropped before rows are
// counted. Everything between the delimiters is data, so no comment can go inside. The shores
// field counts one shore more than the row has shore lines: Kor has 2 shores and one line,
// Compostela has 5 and four. Route is shores minus two, so 5 shores give route 3. Split only at
// tabs, because names such as "Hielo Fino" hold spaces and descriptions hold commas and colons. In
// a TEMPLATES line, = sets a switch and a signed number gives an offset.
inline const char* const voyages = u8R"(
0	Claraboya	TEMPLATES	2	0	on	4	0	4	off	0	0	the skylight: the glass lets more light through and blooms, out and back every 4 bars	light+0.3 bloom+0.25 | OPEN
1	Celosía	TEMPLATES	2	0	on	5	0	4	off	0	0	the lattice: the panes turn bluer and deeper, and back, over 8 bars	tint+0.25 depth+0.3 | BLUE
2	Vísperas	TEMPLATES	2	0	on	7	1	5	off	0	0	vespers: the light goes amber and low while the space deepens, a ramp over 32 bars	tint-0.25 light-0.3 spaceMix+0.15 | DUSK
3	Bóveda	TEMPLATES	2	0	on	6	0	4	off	0	0	the vault: the space grows taller and longer over 16 bars and comes back	spaceSize+0.2 spaceDecay+0.25 spacePre+0.1 | VAULT
4	Kor	TEMPLATES	2	0	on	5	0	4	off	0	0	the choir: the singers spread apart, wander and widen, every 8 bars	spread+0.3 motion+0.25 width+0.2 | CHOIR
5	Salmo	TEMPLATES	2	0	on	3	0	4	off	0	0	the psalm: the vowel opens and closes every 2 bars (on the organ: more stops)	form+0.3 breath+0.1 | VOWEL
6	Emplomado	TEMPLATES	2	0	on	1	2	0	off	0	0	the lead lines: a cut to deep, darker glass every half bar, on the beat	depth+0.4 light-0.25 | LEAD
7	Esquila	TEMPLATES	2	0	on	5	3	4	off	0	0	the hand bell: CAMPANARIO comes in, waits, lets go, waits, 8 bars	campanarioOn=1 campanarioMix+0.3 | BELLS
8	Vindharpe	TEMPLATES	2	0	on	6	0	5	off	0	0	the wind harp: EÓLICA's strings come in on your chord and fade, over 16 bars	eolicaOn=1 eolicaMix+0.3 eolicaRing+0.2 | HARP
9	Himmelfahrt	TEMPLATES	2	0	on	7	1	4	off	0	0	the ascension: the pad starts to climb for ever, a ramp over 32 bars, then a cut back to earth	ascensionOn=1 ascensionMix+0.3 | RISE
10	Kreuzgang	TEMPLATES	4	2	on	5	2	5	off	0	0	the cloister walk: the whispering gallery, the pilgrim echo, the veil, a new arch every 8 bars	susurroOn=1 susurroMix+0.3 | GALLERY	peregrinoOn=1 peregrinoMix+0.3 | ECHO	mantoOn=1 mantoMix+0.35 | VEIL
11	Horas	TEMPLATES	4	2	on	8	1	6	off	0	0	the hours through the window: dawn blue, noon bright, dusk amber, a ramp over 64 bars	tint+0.3 depth+0.15 | DAWN	light+0.3 bloom+0.2 depth-0.15 | NOON	tint-0.3 light-0.25 depth+0.2 | DUSK
12	Umbral	TEMPLATES	3	1	off	6	0	6	off	0	0	the threshold: a slower breath, then a deeper space; no tide, you send the ferry	attack+0.25 release+0.2 | SLOW	attack+0.25 release+0.25 spaceMix+0.2 spaceDecay+0.2 | DEEP
13	Ábside	TEMPLATES	4	2	on	6	0	4	on	0.5	0.5	the apse: the puck circles; a taller vault, bluer glass, amber light at the corners	spaceSize+0.25 spaceDecay+0.3 | VAULT	tint+0.3 depth+0.3 | BLUE	tint-0.3 light-0.25 | AMBER
14	Ronda	TEMPLATES	4	2	on	5	1	4	on	0.5	0.5	the black dog walks the cloister at night: bells, the veil, the procession, a figure 8 every 8 bars	campanarioOn=1 campanarioMix+0.25 | BELLS	mantoOn=1 mantoMix+0.3 | VEIL	cortejoOn=1 cortejoMix+0.25 cortejoDepth+0.2 | ENSEMBLE
15	Vidriero	TEMPLATES	4	2	off	6	0	2	on	0	0	by hand: the vowel, the breath, the glass at the corners; drag the puck	form+0.35 | VOWEL	breath+0.35 | BREATH	depth+0.4 tint+0.2 | GLASS
16	Maitines	PRESETS	4	2	on	6	2	6	off	0	0	matins: the vigil, Monodia, then light, one step further every 16 bars	preset:Vigilia	preset:Monodia	preset:Lumen
17	Compostela	PRESETS	5	3	on	8	1	6	off	0	0	the road of churches: a stave church, Puebla, Taxco, Retablo, a ramp over 64 bars	preset:Stavkirke	preset:Puebla	preset:Taxco	preset:Retablo
18	Ángelus	PRESETS	4	2	on	7	0	5	off	0	0	the angels come nearer: far off, a boys' choir, then heavenly, out and back over 32 bars	preset:Engel	preset:Serafín	preset:Himmelsk
19	Responso	PRESETS	3	1	on	5	0	4	off	0	0	call and answer: your pad, the Gregorian line, the Russian chant, out and back every 8 bars	preset:Gregoriano	preset:Znamenny
20	Abismo	PRESETS	4	2	on	6	3	5	off	0	0	into the dark: the abyss, the deep sea floor, the monolith, waiting at each, 16 bars	preset:Abisal	preset:Benthos	preset:Monolito
21	Ofertorio	PRESETS	4	2	off	6	0	5	off	0	0	the offering: the ofrenda, copal smoke, Tepeyac; no tide, you send the ferry	preset:Ofrenda	preset:Copal	preset:Tepeyac
22	Crucero	PRESETS	4	2	on	7	0	5	on	0.5	0.5	the transept: the nave, the crypt, the sacristy at the corners; the puck circles every 32 bars	preset:Nave	preset:Cripta	preset:Sacristía
23	Nordlys	PRESETS	4	2	on	6	3	5	on	0	0	the corners in turn, waiting at each: thin ice, the polar night, snow that never lands, 16 bars	preset:Hielo Fino	preset:Polarnatt	preset:Nevada
24	Facistol	PRESETS	4	2	off	6	0	2	on	0	0	by hand: Lux Aeterna, chapel bells, a herding call at the corners; drag the puck	preset:Lux Aeterna	preset:Tintinnabuli	preset:Kulning
)";

} // namespace oruk::quarin::fixture
