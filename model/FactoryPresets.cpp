#include "model/FactoryPresets.h"
#include "model/Lfo.h"
#include "model/ParamIndex.h"

#include <initializer_list>

namespace oruk::quarin
{
namespace
{

using namespace pid;

// A preset under construction: every parameter at its default except LA VOZ,
// which bank presets keep switched off unless they use it.
struct Builder
{
    Builder (const char* presetName, const char* bankName)
        : name (presetName == nullptr ? juce::String() : juce::String (juce::CharPointer_UTF8 (presetName))),
          bank (bankName == nullptr ? juce::String() : juce::String (juce::CharPointer_UTF8 (bankName)))
    {
        for (int i = 0; i < kNumParams; ++i)
            values[(size_t) i] = getParamSpec (i).def;
        values[vozOn] = 0.0f;
    }

    juce::String name;
    juce::String bank;
    Values values {};
};

struct Setting
{
    int index;
    float value;
};

void add (std::vector<Preset>& list, const char* name, const char* bank, std::initializer_list<Setting> settings)
{
    Builder b (name, bank);
    for (const auto& s : settings)
        b.values[(size_t) s.index] = s.value;
    list.push_back ({ b.name, b.bank, b.values });
}

// Position of an LFO target by its exact name, -1 when there is none.
int targetPosition (const char* name)
{
    const auto names = getLfoTargetNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;
    return -1;
}

void bank1 (std::vector<Preset>& list)
{
    const char* bank = "ÁNGELES";

    add (list, "Lux Aeterna", bank, { { voices, 8 }, { spread, 14 }, { breath, 0.4 }, { motion, 0.5 },
        { tint, 1400 }, { depth, 0.15 }, { light, 10000 }, { bloom, 0.3 }, { lowCut, 90 }, { attack, 4 },
        { decay, 6 }, { sustain, 0.9 }, { release, 8 }, { drift, 0.45 }, { width, 0.9 }, { spaceSize, 0.85 },
        { spaceDecay, 12 }, { spacePre, 40 }, { spaceMix, 0.45 }, { lfo1On, 1 }, { lfo1Rate, 11 },
        { lfo1Depth, 0.15 } });
    add (list, "Serafín", bank, { { form, 0.6 }, { voices, 6 }, { spread, 6 }, { breath, 0.45 }, { octave, 1 },
        { tint, 2200 }, { depth, 0.2 }, { light, 9000 }, { bloom, 0.25 }, { attack, 2.5 }, { decay, 4 },
        { release, 6 }, { width, 0.8 }, { spaceType, 4 }, { spaceSize, 0.8 }, { spaceDecay, 10 },
        { spaceMix, 0.5 } });
    add (list, "Ala", bank, {});
    add (list, "Engel", bank, { { form, 0 }, { voices, 8 }, { spread, 20 }, { motion, 0.6 }, { tint, 700 },
        { depth, 0.1 }, { light, 4200 }, { bloom, 0.4 }, { attack, 6 }, { decay, 8 }, { sustain, 0.9 },
        { release, 12 }, { drift, 0.5 }, { width, 1 }, { spaceSize, 0.95 }, { spaceDecay, 20 },
        { spacePre, 60 }, { spaceMix, 0.6 } });
    add (list, "Ave", bank, {});
    add (list, "Himmelsk", bank, { { form, 0.4 }, { voices, 8 }, { spread, 4 }, { breath, 0.15 },
        { motion, 0.3 }, { octave, 1 }, { tint, 1600 }, { depth, 0.2 }, { light, 8000 }, { bloom, 0.3 },
        { attack, 3.5 }, { decay, 5 }, { sustain, 0.9 }, { release, 9 }, { width, 0.9 }, { spaceType, 4 },
        { spaceSize, 0.9 }, { spaceDecay, 14 }, { spacePre, 45 }, { spaceMix, 0.55 }, { lfo1On, 1 },
        { lfo1Wave, 0 }, { lfo1Target, 9 }, { lfo1Depth, 0.12 } });
    add (list, "Kulning", bank, { { form, 0.92 }, { voices, 2 }, { spread, 3 }, { motion, 0.2 }, { octave, 1 },
        { tint, 3000 }, { depth, 0.15 }, { light, 9500 }, { bloom, 0.15 }, { attack, 0.9 }, { sustain, 0.95 },
        { release, 6 }, { drift, 0.15 }, { width, 0.4 }, { spaceType, 0 }, { spaceSize, 0.95 },
        { spaceDecay, 14 }, { spacePre, 80 }, { spaceMix, 0.5 } });
}

void bank2 (std::vector<Preset>& list)
{
    const char* bank = "VOCES";

    add (list, "Monjes", bank, { { form, 0.15 }, { voices, 6 }, { spread, 5 }, { breath, 0.2 },
        { motion, 0.3 }, { octave, -1 }, { tint, 500 }, { depth, 0.15 }, { light, 4200 }, { bloom, 0.2 },
        { lowCut, 55 }, { attack, 1.2 }, { sustain, 0.9 }, { release, 4 }, { drift, 0.25 }, { width, 0.6 },
        { spaceType, 0 }, { spaceSize, 0.7 }, { spaceDecay, 6 }, { spacePre, 25 } });
    add (list, "Profundo", bank, {});
    add (list, "Vespro", bank, {});
    add (list, "Susurro", bank, {});
    add (list, "Bocca Chiusa", bank, {});
    add (list, "Madrigal", bank, {});
    add (list, "Letanía", bank, {});
}

void bank3 (std::vector<Preset>& list)
{
    const char* bank = "IGLESIAS";

    add (list, "Stavkirke", bank, { { model, 1 }, { form, 0 }, { voices, 2 }, { spread, 4 }, { breath, 0.35 },
        { motion, 0.1 }, { tint, 600 }, { depth, 0.1 }, { light, 3500 }, { bloom, 0.1 }, { attack, 0.25 },
        { decay, 1 }, { sustain, 1 }, { release, 1.8 }, { drift, 0.05 }, { width, 0.4 }, { spaceType, 1 },
        { spaceSize, 0.45 }, { spaceDecay, 3 }, { spacePre, 10 }, { spaceMix, 0.35 } });
    add (list, "Taxco", bank, { { model, 1 }, { form, 1 }, { voices, 3 }, { spread, 6 }, { breath, 0.2 },
        { motion, 0.1 }, { tint, 700 }, { depth, 0.25 }, { light, 7000 }, { bloom, 0.05 }, { attack, 0.2 },
        { decay, 1 }, { sustain, 1 }, { release, 2.5 }, { drift, 0.05 }, { width, 0.6 }, { spaceType, 0 },
        { spaceSize, 0.85 }, { spaceMix, 0.45 } });
    add (list, "Puebla", bank, { { model, 1 }, { form, 0.66 }, { voices, 2 }, { spread, 3 }, { breath, 0.15 },
        { motion, 0.1 }, { depth, 0.15 }, { light, 6000 }, { bloom, 0.05 }, { attack, 0.3 }, { decay, 1 },
        { sustain, 1 }, { release, 3 }, { drift, 0.05 }, { width, 0.5 }, { spaceType, 0 }, { spaceSize, 0.95 },
        { spaceDecay, 9 }, { spacePre, 40 }, { spaceMix, 0.5 } });
    add (list, "Bordón", bank, {});
    add (list, "Sacristía", bank, { { model, 1 }, { form, 0.15 }, { voices, 1 }, { spread, 0 },
        { breath, 0.3 }, { motion, 0.05 }, { tint, 800 }, { depth, 0.05 }, { light, 4200 }, { bloom, 0.05 },
        { attack, 0.15 }, { decay, 1 }, { sustain, 1 }, { release, 1.2 }, { drift, 0.03 }, { width, 0.3 },
        { spaceType, 1 }, { spaceSize, 0.3 }, { spaceDecay, 1.5 }, { spacePre, 8 }, { spaceMix, 0.25 } });
    add (list, "Nave", bank, { { model, 3 }, { form, 0.35 }, { voices, 6 }, { spread, 6 }, { breath, 0.5 },
        { motion, 0.4 }, { octave, -1 }, { tint, 600 }, { depth, 0.2 }, { light, 3500 }, { bloom, 0.3 },
        { lowCut, 45 }, { attack, 3 }, { decay, 5 }, { sustain, 0.9 }, { release, 8 }, { drift, 0.4 },
        { width, 0.9 }, { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 10 }, { spacePre, 50 },
        { spaceMix, 0.5 } });
    add (list, "Kantor", bank, { { lfo2On, 1 }, { lfo2Wave, 6 }, { lfo2Rate, 11 }, { lfo2Target, 0 } });
    add (list, "Cripta", bank, { { model, 1 }, { form, 0.2 }, { voices, 3 }, { spread, 5 }, { breath, 0.4 },
        { motion, 0.2 }, { octave, -1 }, { tint, 250 }, { light, 1100 }, { bloom, 0.1 }, { lowCut, 40 },
        { attack, 1.5 }, { decay, 2 }, { sustain, 1 }, { release, 6 }, { drift, 0.2 }, { width, 0.6 },
        { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 12 }, { spacePre, 60 }, { spaceMix, 0.5 } });
}

void bank4 (std::vector<Preset>& list)
{
    const char* bank = "CIELO";

    add (list, "Tintinnabuli", bank, { { model, 2 }, { form, 0.1 }, { voices, 2 }, { spread, 3 },
        { breath, 0.2 }, { motion, 0.25 }, { tint, 1400 }, { depth, 0.1 }, { light, 8000 }, { bloom, 0.1 },
        { attack, 1.5 }, { decay, 4 }, { release, 7 }, { drift, 0.15 }, { spaceType, 0 }, { spaceSize, 0.8 },
        { spaceDecay, 8 }, { spaceMix, 0.45 } });
    add (list, "Hielo Fino", bank, { { model, 2 }, { form, 0.8 }, { voices, 3 }, { breath, 0.15 },
        { motion, 0.6 }, { tint, 2000 }, { depth, 0.15 }, { light, 9000 }, { bloom, 0.1 }, { attack, 2 },
        { decay, 4 }, { sustain, 0.8 }, { release, 6 }, { width, 0.8 }, { spaceType, 1 }, { spaceSize, 0.4 },
        { spaceDecay, 2 }, { spacePre, 10 }, { spaceMix, 0.25 } });
    add (list, "Polarnatt", bank, { { model, 4 }, { form, 0.3 }, { voices, 3 }, { spread, 6 }, { breath, 0 },
        { motion, 0.8 }, { tint, 600 }, { depth, 0.1 }, { light, 4000 }, { bloom, 0.3 }, { attack, 5 },
        { decay, 6 }, { sustain, 0.9 }, { release, 12 }, { drift, 0.5 }, { width, 1 }, { spaceSize, 0.95 },
        { spaceDecay, 25 }, { spacePre, 60 }, { spaceMix, 0.6 } });
    add (list, "Perla", bank, {});
    add (list, "Velo", bank, {});
    add (list, "Senoidal", bank, {});
    add (list, "Escarcha", bank, {});
    add (list, "Lumen", bank, { { model, 4 }, { form, 0.9 }, { voices, 3 }, { spread, 8 }, { breath, 0 },
        { motion, 0.5 }, { octave, 1 }, { tint, 2600 }, { depth, 0.25 }, { light, 14000 }, { bloom, 0.2 },
        { attack, 3 }, { decay, 5 }, { release, 10 }, { width, 1 }, { spaceType, 4 }, { spaceSize, 0.9 },
        { spaceDecay, 16 }, { spacePre, 50 }, { spaceMix, 0.55 } });
    add (list, "Empíreo", bank, {});
    add (list, "Pluma", bank, {});
}

void bank5 (std::vector<Preset>& list)
{
    const char* bank = "NOCHE";

    add (list, "Abisal", bank, { { model, 4 }, { form, 0.1 }, { voices, 3 }, { spread, 8 }, { breath, 0 },
        { motion, 0.3 }, { octave, -1 }, { tint, 300 }, { depth, 0.2 }, { light, 1400 }, { bloom, 0.2 },
        { lowCut, 40 }, { attack, 4 }, { decay, 6 }, { sustain, 0.9 }, { release, 12 }, { drift, 0.5 },
        { width, 0.9 }, { spaceSize, 0.9 }, { spaceDecay, 20 }, { spacePre, 50 }, { spaceMix, 0.5 } });
    add (list, "Monolito", bank, { { form, 0.05 }, { voices, 8 }, { spread, 30 }, { breath, 0.5 },
        { motion, 0.7 }, { octave, -1 }, { tint, 400 }, { depth, 0.25 }, { light, 2200 }, { bloom, 0.3 },
        { lowCut, 45 }, { attack, 6 }, { decay, 8 }, { sustain, 0.9 }, { release, 14 }, { drift, 0.6 },
        { width, 1 }, { spaceSize, 0.95 }, { spaceDecay, 20 }, { spacePre, 60 }, { spaceMix, 0.55 },
        { lfo1On, 1 }, { lfo1Rate, 11 }, { lfo1Target, 1 } });
    add (list, "Polvo", bank, {});
    add (list, "Hormigón", bank, {});
    add (list, "Benthos", bank, { { model, 4 }, { voices, 3 }, { spread, 25 }, { breath, 0 }, { motion, 0.9 },
        { tint, 400 }, { light, 900 }, { bloom, 0.2 }, { lowCut, 30 }, { attack, 5 }, { decay, 6 },
        { sustain, 0.9 }, { release, 14 }, { drift, 0.7 }, { width, 1 }, { spaceSize, 0.95 },
        { spaceDecay, 24 }, { spacePre, 60 }, { spaceMix, 0.65 }, { lfo1On, 1 }, { lfo1Target, 11 },
        { lfo1Depth, 0.4 } });
    add (list, "Vigilia", bank, { { model, 1 }, { voices, 3 }, { spread, 6 }, { breath, 0.4 }, { motion, 0.2 },
        { octave, -1 }, { tint, 300 }, { depth, 0.25 }, { light, 1400 }, { bloom, 0.1 }, { lowCut, 40 },
        { attack, 2 }, { sustain, 1 }, { release, 8 }, { drift, 0.2 }, { spaceType, 0 }, { spaceSize, 0.95 },
        { spaceDecay, 14 }, { spacePre, 50 }, { spaceMix, 0.5 }, { lfo1On, 1 }, { lfo1Wave, 4 },
        { lfo1Rate, 11 }, { lfo1Target, 11 }, { lfo1Depth, 0.6 } });
}

void bank6 (std::vector<Preset>& list)
{
    const char* bank = "TU VOZ";

    add (list, "Estirar", bank, { { luzOn, 0 }, { vozOn, 1 }, { length, 0.7 }, { scan, 0.08 }, { grain, 220 },
        { density, 0.6 }, { depth, 0.1 }, { light, 9000 }, { bloom, 0.15 }, { attack, 1.5 }, { sustain, 0.9 },
        { release, 5 }, { drift, 0.2 }, { width, 0.8 }, { spaceType, 0 }, { spaceDecay, 8 }, { spacePre, 25 } });
    add (list, "Congelar", bank, { { luzOn, 0 }, { vozOn, 1 } });
    add (list, "Deshacer", bank, { { luzOn, 0 }, { vozOn, 1 } });
    add (list, "Bucle", bank, { { luzOn, 0 }, { vozOn, 1 } });
    add (list, "Coro Propio", bank, { { luzOn, 0 }, { vozOn, 1 } });
    add (list, "Iglesia Propia", bank, { { luzOn, 0 }, { vozOn, 1 } });
    add (list, "Relicario", bank, { { luzOn, 0 }, { vozOn, 1 } });
    add (list, "Ceniza", bank, { { luzOn, 0 }, { vozOn, 1 } });
    add (list, "Con Coro", bank, { { vozOn, 1 } });
}

void bank7 (std::vector<Preset>& list)
{
    const char* bank = "FIRMAS";

    add (list, "Ahogada", bank, { { model, 4 }, { form, 0.9 }, { voices, 2 }, { spread, 6 }, { breath, 0 },
        { motion, 0.3 }, { tint, 2600 }, { light, 14000 }, { bloom, 0 }, { lowCut, 150 }, { attack, 0.008 },
        { decay, 1.6 }, { sustain, 0.55 }, { release, 3 }, { drift, 0.2 }, { width, 1 }, { spaceType, 2 },
        { spaceSize, 0.6 }, { spaceDecay, 3.5 }, { spacePre, 10 }, { spaceMix, 0.3 }, { cortejoOn, 1 },
        { cortejoDepth, 0.9 }, { cortejoRate, 0.65 }, { cortejoMix, 0.7 }, { peregrinoOn, 1 },
        { peregrinoTime, 1 }, { peregrinoFeedback, 0.6 }, { peregrinoWalk, 0.25 }, { peregrinoMix, 0.5 } });
    add (list, "Lluvia Neón", bank, {});
    add (list, "Terminal", bank, {});
    add (list, "Mantra", bank, {});
    add (list, "Cinta", bank, {});
    add (list, "Espejo", bank, {});
    add (list, "Lento Infinito", bank, {});
    add (list, "Arco", bank, {});
    add (list, "Fiordo", bank, {});
    add (list, "Fragmento", bank, {});
    add (list, "Pulso Blanco", bank, { { spaceOn, 0 } });
    add (list, "Atmósfera", bank, {});
    add (list, "Infancia", bank, {});
    add (list, "Peldaños Altos", bank, {});
    add (list, "Nevada", bank, { { model, 4 }, { form, 1 }, { voices, 1 }, { spread, 0 }, { breath, 0 },
        { motion, 0.4 }, { octave, 2 }, { tint, 3500 }, { depth, 0.2 }, { light, 16000 }, { bloom, 0 },
        { lowCut, 400 }, { attack, 0.005 }, { decay, 1.8 }, { sustain, 0.25 }, { release, 4 }, { width, 1 },
        { spaceSize, 0.85 }, { spaceDecay, 15 }, { spacePre, 40 }, { spaceMix, 0.45 }, { luzLevel, 0.9 },
        { output, 8 }, { ascensionOn, 1 }, { ascensionRise, -0.5 }, { ascensionHeight, 1 },
        { ascensionMix, 0.6 }, { peregrinoOn, 1 }, { peregrinoTime, 4 }, { peregrinoFeedback, 0.45 },
        { peregrinoWalk, 0.8 }, { peregrinoMix, 0.35 } });
    add (list, "Torre del Viento", bank, {});
    add (list, "Camino", bank, {});
    add (list, "Cuaresma", bank, {});
}

void bank8 (std::vector<Preset>& list)
{
    const char* bank = "CINE";

    add (list, "Horizonte", bank, { { model, 4 }, { form, 0.4 }, { voices, 4 }, { spread, 20 }, { breath, 0 },
        { motion, 0.45 }, { octave, -1 }, { light, 1100 }, { bloom, 1 }, { lowCut, 40 }, { attack, 2 },
        { decay, 4 }, { sustain, 0.9 }, { release, 9 }, { drift, 0.4 }, { width, 1 }, { spaceType, 0 },
        { spaceSize, 0.95 }, { spaceDecay, 12 }, { spacePre, 50 }, { spaceMix, 0.5 }, { lfo1On, 1 },
        { lfo1Wave, 0 }, { lfo1Rate, 9 }, { lfo1Target, 11 }, { lfo1Depth, 0.4 }, { cortejoOn, 1 },
        { cortejoRate, 0.4 }, { cortejoMix, 0.4 }, { peregrinoOn, 1 }, { peregrinoTime, 7 },
        { peregrinoFeedback, 0.6 }, { peregrinoWalk, 0.8 } });
    add (list, "Solaris", bank, {});
    add (list, "La Zona", bank, {});
    add (list, "Overlook", bank, {});
    add (list, "Heptápodo", bank, {});
    add (list, "Endurance", bank, {});
    add (list, "Balsa", bank, {});
    add (list, "Bajo la Piel", bank, {});
    add (list, "Llanura", bank, {});
    add (list, "Niebla", bank, {});
    add (list, "Roce Helado", bank, {});
    add (list, "Renacido", bank, {});
    add (list, "Arrakis", bank, {});
}

void bank9 (std::vector<Preset>& list)
{
    const char* bank = "ETÉREO";

    add (list, "Bruma", bank, { { model, 4 }, { form, 0.75 }, { voices, 3 }, { breath, 0 }, { motion, 0.5 },
        { tint, 2000 }, { light, 10000 }, { bloom, 0.2 }, { attack, 0.4 }, { decay, 2 }, { release, 4 },
        { width, 1 }, { spaceType, 4 }, { spaceSize, 0.8 }, { spaceDecay, 9 }, { spacePre, 25 },
        { cortejoOn, 1 }, { cortejoDepth, 0.8 }, { cortejoMix, 0.55 }, { peregrinoOn, 1 },
        { peregrinoTime, 0 }, { peregrinoWalk, 0.4 } });
    add (list, "Rocío", bank, {});
    add (list, "Sirena", bank, {});
    add (list, "Desierto", bank, {});
    add (list, "Marea Lenta", bank, {});
    add (list, "Deslizar", bank, {});
    add (list, "Pálido", bank, {});
    add (list, "Pétalo", bank, {});
    add (list, "Casa de Playa", bank, {});
    add (list, "Cuarto de Atrás", bank, {});
    add (list, "Brooklyn", bank, {});
    add (list, "Idioma del Aire", bank, {});
    add (list, "Imperial", bank, {});
    add (list, "Cuna", bank, {});
}

void bank10 (std::vector<Preset>& list)
{
    const char* bank = "BERLÍN";

    add (list, "Wasserturm", bank, { { model, 1 }, { form, 0.55 }, { voices, 2 }, { spread, 6 },
        { breath, 0.15 }, { motion, 0.1 }, { depth, 0.35 }, { light, 3500 }, { bloom, 0.4 }, { lowCut, 90 },
        { attack, 0.005 }, { decay, 0.35 }, { sustain, 0.25 }, { release, 1.2 }, { drift, 0.1 },
        { width, 0.6 }, { spaceType, 2 }, { spaceSize, 0.6 }, { spaceDecay, 4 }, { spacePre, 10 },
        { spaceMix, 0.3 }, { output, 7 }, { peregrinoOn, 1 }, { peregrinoFeedback, 0.78 },
        { peregrinoWalk, 0.6 }, { peregrinoMix, 0.45 } });
    add (list, "Basalt", bank, {});
    add (list, "Kowloon", bank, {});
    add (list, "Kreuzberg", bank, {});
    add (list, "Isla", bank, {});
    add (list, "Plattenbau", bank, {});
    add (list, "Hafen", bank, {});
    add (list, "Suomi", bank, {});
    add (list, "Grieta", bank, {});
    add (list, "Invierno", bank, {});
    add (list, "Königsforst", bank, {});
    add (list, "Halle", bank, {});
    add (list, "Spree", bank, {});
}

void bank11 (std::vector<Preset>& list)
{
    const char* bank = "COROS";

    add (list, "Bulgarka", bank, { { form, 0.65 }, { voices, 3 }, { spread, 30 }, { breath, 0.2 },
        { motion, 0.15 }, { octave, 1 }, { tint, 2000 }, { depth, 0.15 }, { light, 9000 }, { bloom, 0.05 },
        { attack, 0.4 }, { decay, 2 }, { sustain, 0.95 }, { release, 2.5 }, { drift, 0.1 }, { width, 0.6 },
        { spaceType, 1 }, { spaceSize, 0.45 }, { spaceDecay, 2 }, { spacePre, 10 }, { spaceMix, 0.25 },
        { bocaOn, 1 }, { bocaVowel, 0.7 }, { bocaMove, 0.1 }, { bocaMix, 0.25 } });
    add (list, "Kartuli", bank, {});
    add (list, "Gregoriano", bank, { { form, 0.15 }, { voices, 6 }, { spread, 3 }, { breath, 0.2 },
        { motion, 0.2 }, { tint, 600 }, { depth, 0.1 }, { light, 4000 }, { bloom, 0.1 }, { lowCut, 50 },
        { attack, 0.5 }, { decay, 2 }, { sustain, 0.95 }, { release, 4 }, { drift, 0.15 }, { width, 0.5 },
        { spaceType, 0 }, { spaceSize, 0.95 }, { spaceDecay, 16 }, { spacePre, 60 }, { spaceMix, 0.55 } });
    add (list, "Znamenny", bank, { { form, 0.08 }, { voices, 8 }, { spread, 6 }, { breath, 0.15 },
        { motion, 0.3 }, { octave, -1 }, { tint, 380 }, { depth, 0.2 }, { light, 2600 }, { bloom, 0.2 },
        { lowCut, 40 }, { attack, 1.5 }, { sustain, 0.9 }, { release, 6 }, { drift, 0.25 }, { spaceType, 0 },
        { spaceSize, 0.9 }, { spaceDecay, 10 }, { spacePre, 40 }, { spaceMix, 0.45 }, { luzLevel, 0.35 },
        { campanarioOn, 1 }, { campanarioToll, 8 }, { campanarioBronze, 0.95 }, { campanarioMix, 0.45 } });
    add (list, "Khöömei", bank, {});
    add (list, "Tenore", bank, {});
    add (list, "Paghjella", bank, {});
    add (list, "Gyuto", bank, {});
    add (list, "Mbube", bank, {});
    add (list, "Arpa Sagrada", bank, {});
    add (list, "Monodia", bank, { { form, 0.9 }, { voices, 1 }, { spread, 0 }, { breath, 0.2 },
        { motion, 0.2 }, { octave, 1 }, { tint, 2400 }, { depth, 0.15 }, { light, 8000 }, { bloom, 0.1 },
        { attack, 1 }, { sustain, 0.95 }, { release, 5 }, { drift, 0.15 }, { width, 0.4 }, { spaceType, 0 },
        { spaceSize, 0.95 }, { spaceDecay, 12 }, { spacePre, 60 }, { spaceMix, 0.5 }, { eolicaOn, 1 },
        { eolicaRing, 14 }, { eolicaBright, 0.3 }, { eolicaMix, 0.4 } });
    add (list, "Qawwali", bank, {});
    add (list, "Shōmyō", bank, {});
    add (list, "Joik", bank, {});
}

void bank12 (std::vector<Preset>& list)
{
    const char* bank = "SINTES";

    add (list, "Coro Dos", bank, { { model, 4 }, { form, 0.5 }, { voices, 2 }, { spread, 8 }, { breath, 0 },
        { motion, 0.3 }, { tint, 1200 }, { depth, 0.2 }, { light, 6000 }, { bloom, 0.3 }, { attack, 0.5 },
        { decay, 2 }, { sustain, 0.9 }, { release, 3 }, { drift, 0.2 }, { width, 0.9 }, { spaceType, 1 },
        { spaceSize, 0.5 }, { spaceDecay, 2.5 }, { spacePre, 10 }, { spaceMix, 0.25 }, { cortejoOn, 1 },
        { cortejoDepth, 0.7 }, { cortejoRate, 0.8 }, { cortejoMix, 0.6 } });
    add (list, "Júpiter", bank, {});
    add (list, "Latón", bank, {});
    add (list, "Profeta", bank, {});
    add (list, "Ensemble", bank, {});
    add (list, "Flauta de Cinta", bank, {});
    add (list, "Ochentas", bank, {});
    add (list, "Polifónico", bank, {});
    add (list, "Fantasía", bank, {});
    add (list, "Vector", bank, {});
    add (list, "Onda", bank, {});
    add (list, "Vox Humana", bank, {});
    add (list, "Cuerdas Setenta", bank, {});
    add (list, "Oxígeno", bank, {});
}

void bank13 (std::vector<Preset>& list)
{
    const char* bank = "MÉXICO";

    add (list, "Retablo", bank, { { model, 1 }, { form, 0.95 }, { voices, 3 }, { spread, 7 }, { breath, 0.2 },
        { motion, 0.1 }, { tint, 750 }, { light, 7500 }, { bloom, 0.05 }, { attack, 0.02 }, { decay, 1 },
        { sustain, 1 }, { release, 3 }, { drift, 0.05 }, { width, 0.6 }, { spaceType, 0 }, { spaceSize, 0.9 },
        { spaceDecay, 8 }, { spacePre, 35 }, { spaceMix, 0.45 }, { luzLevel, 0.5 }, { campanarioOn, 1 },
        { campanarioToll, 10 }, { campanarioMix, 0.2 } });
    add (list, "Ofrenda", bank, { { form, 0.35 }, { voices, 4 }, { spread, 6 }, { breath, 0.3 },
        { motion, 0.3 }, { depth, 0.4 }, { light, 4500 }, { bloom, 0.2 }, { attack, 2 }, { sustain, 0.9 },
        { release, 7 }, { width, 0.8 }, { spaceType, 0 }, { spaceSize, 0.8 }, { spaceDecay, 8 },
        { mantoOn, 1 }, { mantoBlur, 4 }, { mantoShimmer, 0.3 }, { mantoMix, 0.3 }, { veladoraOn, 1 },
        { veladoraFlame, 0.8 }, { veladoraDraft, 0.4 }, { veladoraGlow, 0.4 } });
    add (list, "Copal", bank, { { model, 3 }, { form, 0.3 }, { voices, 4 }, { spread, 8 }, { breath, 0.6 },
        { motion, 0.5 }, { octave, -1 }, { tint, 700 }, { depth, 0.35 }, { light, 1500 }, { bloom, 0.2 },
        { lowCut, 50 }, { attack, 3 }, { decay, 4 }, { sustain, 0.9 }, { release, 9 }, { drift, 0.4 },
        { width, 1 }, { spaceSize, 0.85 }, { spaceDecay, 14 }, { spacePre, 40 }, { spaceMix, 0.45 },
        { luzLevel, 1 }, { mantoOn, 1 }, { mantoBlur, 9 }, { mantoShimmer, 0.5 }, { mantoMix, 0.6 },
        { veladoraOn, 1 }, { veladoraDraft, 0.2 }, { veladoraGlow, 0.35 } });
    add (list, "Trío", bank, {});
    add (list, "Lowrider", bank, {});
    add (list, "Zócalo", bank, {});
    add (list, "Cenote", bank, {});
    add (list, "Sonora", bank, {});
    add (list, "Tepeyac", bank, { { form, 0.5 }, { voices, 6 }, { spread, 10 }, { breath, 0.3 },
        { motion, 0.4 }, { tint, 1100 }, { light, 5500 }, { bloom, 0.2 }, { attack, 1.5 }, { sustain, 0.9 },
        { release, 6 }, { width, 0.9 }, { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 9 },
        { spacePre, 40 }, { spaceMix, 0.45 }, { cortejoOn, 1 }, { cortejoDepth, 0.7 }, { cortejoRate, 0.15 },
        { cortejoMix, 0.4 }, { veladoraOn, 1 }, { veladoraFlame, 0.5 }, { veladoraDraft, 0.4 } });
    add (list, "Monarca", bank, {});
    add (list, "Aguacero", bank, {});
    add (list, "Volcán", bank, {});
    add (list, "Cilindrero", bank, {});
    add (list, "Repique", bank, {});
    add (list, "Real de Catorce", bank, {});
}

void bank14 (std::vector<Preset>& list)
{
    const char* bank = "CELOSÍA";
    const float cutoff = (float) targetPosition ("CUTOFF");
    const float resonance = (float) targetPosition ("RESONANCE");

    add (list, "Amanecer", bank, { { form, 0.45 }, { voices, 6 }, { spread, 8 }, { breath, 0.3 },
        { tint, 1200 }, { depth, 0.15 }, { light, 12000 }, { bloom, 0 }, { attack, 1 }, { sustain, 0.95 },
        { release, 6 }, { width, 0.9 }, { spaceType, 0 }, { spaceSize, 0.9 }, { spaceDecay, 10 },
        { spacePre, 40 }, { celosiaOn, 1 }, { celosiaCutoff, 160 }, { celosiaRes, 0.35 }, { celosiaEnv, 0.85 },
        { celosiaAttack, 12 }, { celosiaRelease, 8 }, { celosiaKey, 0.2 } });
    add (list, "Persiana", bank, { { model, 4 }, { form, 0.8 }, { voices, 3 }, { spread, 10 }, { breath, 0 },
        { motion, 0.3 }, { tint, 2000 }, { depth, 0 }, { light, 16000 }, { bloom, 0 }, { attack, 0.4 },
        { decay, 2 }, { sustain, 0.9 }, { release, 4 }, { drift, 0.2 }, { width, 1 }, { spaceType, 2 },
        { spaceSize, 0.6 }, { spaceDecay, 4 }, { spacePre, 15 }, { spaceMix, 0.3 }, { lfo1On, 1 },
        { lfo1Wave, 0 }, { lfo1Rate, 8 }, { lfo1Target, cutoff }, { lfo1Depth, 0.7 }, { celosiaOn, 1 },
        { celosiaType, 2 }, { celosiaCutoff, 1100 }, { celosiaRes, 0.7 }, { celosiaEnv, 0 },
        { celosiaAttack, 1 }, { celosiaRelease, 3 }, { celosiaKey, 0.3 } });
    add (list, "Rejilla", bank, {});
    add (list, "Ojo de Buey", bank, { { lfo1On, 1 }, { lfo1Target, cutoff } });
    add (list, "Cierre", bank, {});
    add (list, "Piedra que Canta", bank, { { model, 4 }, { form, 0.5 }, { voices, 1 }, { spread, 0 },
        { breath, 0 }, { motion, 0.1 }, { depth, 0 }, { light, 14000 }, { bloom, 0 }, { attack, 0.8 },
        { decay, 2 }, { sustain, 0.95 }, { release, 4 }, { drift, 0.2 }, { width, 0 }, { spaceType, 0 },
        { spaceSize, 0.95 }, { spaceDecay, 14 }, { spacePre, 60 }, { spaceMix, 0.5 }, { luzLevel, 0.3 },
        { lfo1On, 1 }, { lfo1Wave, 0 }, { lfo1Target, resonance }, { lfo1Depth, 0.2 }, { celosiaOn, 1 },
        { celosiaType, 1 }, { celosiaCutoff, 1100 }, { celosiaRes, 0.92 }, { celosiaEnv, 0.1 },
        { celosiaAttack, 2 }, { celosiaRelease, 4 }, { celosiaKey, 1 } });
    add (list, "Persiana Baja", bank, {});
    add (list, "Vela tras Celosía", bank, { { lfo1On, 1 }, { lfo1Target, cutoff } });
}
void build (std::vector<Preset>& presets)
{
    presets.reserve (160);
    presets.push_back ({ "INIT", "INIT", defaultValues() });
    bank1 (presets);
    bank2 (presets);
    bank3 (presets);
    bank4 (presets);
    bank5 (presets);
    bank6 (presets);
    bank7 (presets);
    bank8 (presets);
    bank9 (presets);
    bank10 (presets);
    bank11 (presets);
    bank12 (presets);
    bank13 (presets);
    bank14 (presets);
}

} // namespace

const std::vector<Preset>& getFactoryPresets()
{
    static const std::vector<Preset> presets = []
    {
        std::vector<Preset> list;
        build (list);
        return list;
    }();
    return presets;
}

} // namespace oruk::quarin
