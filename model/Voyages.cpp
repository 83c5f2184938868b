/*
 * Builds the table of factory voyages and supplies two lookups: an adaptor from parameter indices
 * to the parameter specs, and a search for a factory preset by name. Voyages are written as text
 * stops that name either parameter moves or presets, and are collected in menu order. A second
 * pass then marks some of them, by position, as pad voyages. The table and the adaptor are
 * function-local statics, so each is built on first use, with construction the language makes
 * thread-safe, and later calls return the same object.
 */
#include "model/Voyages.h"
#include "model/FactoryPresets.h"

namespace oruk::quarin::voyages
{
namespace
{

using oruk::bitacora::line;
using oruk::bitacora::Voyage;

// In each row the first number is one more than the count of stop strings, and the flag is false
// just where the description leaves the movement to the user. Where the description gives a length
// in bars, the second number is its power of two plus 2: 1 is half a bar, 3 is 2 bars, 6 is 16
// bars and 8 is 64. Change the wording and the numbers together.
std::vector<Voyage> buildVoyages()
{
    std::vector<Voyage> v;
    // One slot per row below, so the vector does not reallocate while it is filled.
    v.reserve (25);

    v.push_back (line ("Claraboya", "the skylight: the glass lets more light through and blooms, out and back every 4 bars",
                       2, true, 4, 0, 4, { "light+0.3 bloom+0.25 | OPEN" }));
    v.push_back (line (u8"Celosía", "the lattice: the panes turn bluer and deeper, and back, over 8 bars",
                       2, true, 5, 0, 4, { "tint+0.25 depth+0.3 | BLUE" }));
    // The third number goes with the kind of movement: in the rows that are not pad voyages, 0 is
    // described as out and back, 1 as a ramp, 2 as a cut or step and 3 as waiting at each end.
    v.push_back (line (u8"Vísperas", "vespers: the light goes amber and low while the space deepens, a ramp over 32 bars",
                       2, true, 7, 1, 5, { "tint-0.25 light-0.3 spaceMix+0.15 | DUSK" }));
    v.push_back (line (u8"Bóveda", "the vault: the space grows taller and longer over 16 bars and comes back",
                       2, true, 6, 0, 4, { "spaceSize+0.2 spaceDecay+0.25 spacePre+0.1 | VAULT" }));
    v.push_back (line ("Kor", "the choir: the singers spread apart, wander and widen, every 8 bars",
                       2, true, 5, 0, 4, { "spread+0.3 motion+0.25 width+0.2 | CHOIR" }));
    v.push_back (line ("Salmo", "the psalm: the vowel opens and closes every 2 bars (on the organ: more stops)",
                       2, true, 3, 0, 4, { "form+0.3 breath+0.1 | VOWEL" }));
    v.push_back (line ("Emplomado", "the lead lines: a cut to deep, darker glass every half bar, on the beat",
                       2, true, 1, 2, 0, { "depth+0.4 light-0.25 | LEAD" }));
    // In this table "=" is used only for the On switches, and each such stop also moves the Mix of
    // the same effect.
    v.push_back (line ("Esquila", "the hand bell: CAMPANARIO comes in, waits, lets go, waits, 8 bars",
                       2, true, 5, 3, 4, { "campanarioOn=1 campanarioMix+0.3 | BELLS" }));
    v.push_back (line ("Vindharpe", u8"the wind harp: EÓLICA's strings come in on your chord and fade, over 16 bars",
                       2, true, 6, 0, 5, { "eolicaOn=1 eolicaMix+0.3 eolicaRing+0.2 | HARP" }));
    v.push_back (line ("Himmelfahrt", "the ascension: the pad starts to climb for ever, a ramp over 32 bars, then a cut back to earth",
                       2, true, 7, 1, 4, { "ascensionOn=1 ascensionMix+0.3 | RISE" }));
    v.push_back (line ("Kreuzgang", "the cloister walk: the whispering gallery, the pilgrim echo, the veil, a new arch every 8 bars",
                       4, true, 5, 2, 5,
                       { "susurroOn=1 susurroMix+0.3 | GALLERY", "peregrinoOn=1 peregrinoMix+0.3 | ECHO",
                         "mantoOn=1 mantoMix+0.35 | VEIL" }));
    v.push_back (line ("Horas", "the hours through the window: dawn blue, noon bright, dusk amber, a ramp over 64 bars",
                       4, true, 8, 1, 6,
                       { "tint+0.3 depth+0.15 | DAWN", "light+0.3 bloom+0.2 depth-0.15 | NOON",
                         "tint-0.3 light-0.25 depth+0.2 | DUSK" }));
    v.push_back (line ("Umbral", "the threshold: a slower breath, then a deeper space; no tide, you send the ferry",
                       3, false, 6, 0, 6,
                       { "attack+0.25 release+0.2 | SLOW",
                         "attack+0.25 release+0.25 spaceMix+0.2 spaceDecay+0.2 | DEEP" }));
    v.push_back (line (u8"Ábside", "the apse: the puck circles; a taller vault, bluer glass, amber light at the corners",
                       4, true, 6, 0, 4,
                       { "spaceSize+0.25 spaceDecay+0.3 | VAULT", "tint+0.3 depth+0.3 | BLUE",
                         "tint-0.3 light-0.25 | AMBER" }));
    // A pad voyage (index 14 below), so the third number 1 goes with a figure 8 here, not with a
    // ramp.
    v.push_back (line ("Ronda", "the black dog walks the cloister at night: bells, the veil, the procession, a figure 8 every 8 bars",
                       4, true, 5, 1, 4,
                       { "campanarioOn=1 campanarioMix+0.25 | BELLS", "mantoOn=1 mantoMix+0.3 | VEIL",
                         "cortejoOn=1 cortejoMix+0.25 cortejoDepth+0.2 | ENSEMBLE" }));
    v.push_back (line ("Vidriero", "by hand: the vowel, the breath, the glass at the corners; drag the puck",
                       4, false, 6, 0, 2, { "form+0.35 | VOWEL", "breath+0.35 | BREATH", "depth+0.4 tint+0.2 | GLASS" }));
    // From this row on the stops name whole presets. findFactoryPreset compares names exactly, so
    // a name spelled without its accent or space would not be found there.
    v.push_back (line ("Maitines", "matins: the vigil, Monodia, then light, one step further every 16 bars",
                       4, true, 6, 2, 6, { "preset:Vigilia", "preset:Monodia", "preset:Lumen" }));
    v.push_back (line ("Compostela", "the road of churches: a stave church, Puebla, Taxco, Retablo, a ramp over 64 bars",
                       5, true, 8, 1, 6, { "preset:Stavkirke", "preset:Puebla", "preset:Taxco", "preset:Retablo" }));
    v.push_back (line (u8"Ángelus", "the angels come nearer: far off, a boys' choir, then heavenly, out and back over 32 bars",
                       4, true, 7, 0, 5, { "preset:Engel", u8"preset:Serafín", "preset:Himmelsk" }));
    v.push_back (line ("Responso", "call and answer: your pad, the Gregorian line, the Russian chant, out and back every 8 bars",
                       3, true, 5, 0, 4, { "preset:Gregoriano", "preset:Znamenny" }));
    v.push_back (line ("Abismo", "into the dark: the abyss, the deep sea floor, the monolith, waiting at each, 16 bars",
                       4, true, 6, 3, 5, { "preset:Abisal", "preset:Benthos", "preset:Monolito" }));
    v.push_back (line ("Ofertorio", "the offering: the ofrenda, copal smoke, Tepeyac; no tide, you send the ferry",
                       4, false, 6, 0, 5, { "preset:Ofrenda", "preset:Copal", "preset:Tepeyac" }));
    v.push_back (line ("Crucero", "the transept: the nave, the crypt, the sacristy at the corners; the puck circles every 32 bars",
                       4, true, 7, 0, 5, { "preset:Nave", "preset:Cripta", u8"preset:Sacristía" }));
    v.push_back (line ("Nordlys", "the corners in turn, waiting at each: thin ice, the polar night, snow that never lands, 16 bars",
                       4, true, 6, 3, 5, { "preset:Hielo Fino", "preset:Polarnatt", "preset:Nevada" }));
    v.push_back (line ("Facistol", "by hand: Lux Aeterna, chapel bells, a herding call at the corners; drag the puck",
                       4, false, 6, 0, 2, { "preset:Lux Aeterna", "preset:Tintinnabuli", "preset:Kulning" }));

    // These are positions in the rows above, counted from 0: 13 Ábside, 14 Ronda, 15 Vidriero, 22
    // Crucero, 23 Nordlys, 24 Facistol. Inserting, removing or reordering a row shifts them, so
    // the three lists must be changed with the table.
    for (int i : { 13, 14, 15, 22, 23, 24 })
        v[(size_t) i].pad = true;
    // The voyages whose puck circles or draws a figure 8 get the middle of the pad.
    for (int i : { 13, 14, 22 })
        v[(size_t) i].padX = v[(size_t) i].padY = 0.5f;
    // The two voyages dragged by hand, and the one that visits the corners in turn, get the corner
    // at 0, 0.
    for (int i : { 15, 23, 24 })
        v[(size_t) i].padX = v[(size_t) i].padY = 0.0f;
    return v;
}

} // namespace

const std::vector<oruk::bitacora::Voyage>& getFactoryVoyages()
{
    static const std::vector<oruk::bitacora::Voyage> list = buildVoyages();
    return list;
}

const oruk::bitacora::Knobs& knobs()
{
    // The lambdas capture nothing and look the spec up by index on each call. mayVoyage works on
    // raw parameter indices: 17 and 38 to 68 inclusive are refused, so 37 and 69 pass. Adding or
    // moving a parameter before or inside that range means changing these bounds too.
    static const oruk::bitacora::Knobs k = [] {
        oruk::bitacora::Knobs a;
        a.count = kNumParams;
        a.id = [] (int i) { return getParamSpec (i).id; };
        a.normalise = [] (int i, float x) { return toNormalised (getParamSpec (i), x); };
        a.denormalise = [] (int i, float n) { return fromNormalised (getParamSpec (i), n); };
        a.isDiscrete = [] (int i) { return getParamSpec (i).kind != 0; };
        // The levels, VAIVÉN's own controls, the tempo, the LFOs and the sampler's root stay put.
        a.mayVoyage = [] (int i) { return i != 17 && (i < 38 || i > 68); };
        return a;
    }();
    return k;
}

// The match is case-sensitive and the first one in list order wins, so a later preset with the
// same name is never reached. The values are returned as a copy, and an unknown name gives
// nullopt.
std::optional<Values> findFactoryPreset (const juce::String& name)
{
    for (const auto& preset : getFactoryPresets())
        if (preset.bank != "INIT" && preset.name == name)
            return preset.values;
    return std::nullopt;
}

} // namespace oruk::quarin::voyages
