/* A small LV2 host built on Debian's lilv, independent of JUCE: it loads one plug-in bundle,
   plays a held chord through it offline and checks what comes out.

   usage: lv2render BUNDLE-DIR PLUGIN-URI [OUT.f32]

   The chord (C3 G3 C4 E4) is held for two seconds at 48 kHz in blocks of 512, then released,
   and the render runs on for ten seconds. Exit 0 when the output is finite, at most 0 dBFS,
   sounds while held and has died by 40 dB at the end; 1 otherwise; 2 on a set-up failure.
   OUT.f32, when given, receives the stereo output as interleaved 32-bit floats. */
#define _POSIX_C_SOURCE 200809L
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Everything after the set-up in main is one straight pass: port buffers are connected once, and
   each block then clears them, forges a MIDI sequence, runs the plug-in and measures its output.
   URIs become numbers through one static table, which the host code, the forge and the plug-in
   share, so an event type written here means the same when the plug-in reads it. Sample energy is
   gathered in two Level windows, one while the chord is held and one at the end of the tail, and
   their RMS ratio decides whether the sound has died. Activation has to precede the first run, and
   deactivation has to precede freeing the instance. */
enum
{
    kRate = 48000,
    kBlock = 512,
    /* Integer division drops the part block: 96000 / 512 gives 187 blocks, about 1.995 s held. The
       total is 576000 / 512 = 1125, which leaves 938 blocks, just over ten seconds, after the
       release. */
    kHeldBlocks = 2 * kRate / kBlock,
    kTotalBlocks = 12 * kRate / kBlock,
    kAtomBytes = 32768,
    kMaxPorts = 64,
    kMaxUris = 256
};

static char* uris[kMaxUris];
static int numUris = 0;

/* The ID is the table index plus one, because LV2 reserves 0 for a failed mapping, which is also
   what a full table returns. The search comes first so that a URI mapped twice keeps its ID;
   without it, the host and the plug-in would get different numbers for the same type. */
static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    (void) handle;
    for (int i = 0; i < numUris; ++i)
        if (strcmp (uris[i], uri) == 0)
            return (LV2_URID) (i + 1);
    if (numUris == kMaxUris)
        return 0;
    /* The table keeps its own copy, since the caller's string need not outlive the call. */
    uris[numUris] = strdup (uri);
    return (LV2_URID) ++numUris;
}

/* Running energy of one measuring window. Both channels add to it, so count is in samples, not
   frames: 94 blocks of 512 stereo frames make 96256. The double sum keeps small squares from being
   lost over a long window. */
typedef struct
{
    double sumSquares;
    long count;
} Level;

static double rmsOf (const Level* level)
{
    /* An empty window yields 0 instead of dividing by zero. */
    return level->count > 0 ? sqrt (level->sumSquares / (double) level->count) : 0.0;
}

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        fprintf (stderr, "usage: %s BUNDLE-DIR PLUGIN-URI [OUT.f32]\n", argv[0]);
        return 2;
    }

    LilvWorld* world = lilv_world_new();
    lilv_world_load_all (world);
    char path[4096];
    /* LV2 bundle URIs end in a slash, as relative URIs inside the bundle's data resolve against
       them; hence the one appended here. */
    snprintf (path, sizeof path, "%s/", argv[1]);
    LilvNode* bundle = lilv_new_file_uri (world, NULL, path);
    lilv_world_load_bundle (world, bundle);
    LilvNode* uri = lilv_new_uri (world, argv[2]);
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    if (plugin == NULL)
    {
        fprintf (stderr, "lv2render: %s not found in %s\n", argv[2], argv[1]);
        return 2;
    }

    LV2_URID_Map map = { NULL, mapUri };
    const int32_t maxBlock = kBlock, minBlock = 1;
    const float rate = (float) kRate;
    /* Each option points at a local of main, and its size and type URID must describe that
       variable: int32_t goes with atom Int, float with atom Float. The entry with key 0 and a NULL
       value ends the list. */
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, mapUri (NULL, LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
          mapUri (NULL, LV2_ATOM__Int), &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (NULL, LV2_BUF_SIZE__minBlockLength), sizeof (int32_t),
          mapUri (NULL, LV2_ATOM__Int), &minBlock },
        { LV2_OPTIONS_INSTANCE, 0, mapUri (NULL, LV2_PARAMETERS__sampleRate), sizeof (float),
          mapUri (NULL, LV2_ATOM__Float), &rate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL },
    };
    const LV2_Feature mapFeature = { LV2_URID__map, &map };
    const LV2_Feature optionsFeature = { LV2_OPTIONS__options, (void*) options };
    /* This promises that no run call exceeds maxBlockLength. The loop keeps the promise by always
       passing kBlock, so a larger block would mean changing the option as well. */
    const LV2_Feature boundedFeature = { LV2_BUF_SIZE__boundedBlockLength, NULL };
    const LV2_Feature* features[] = { &mapFeature, &optionsFeature, &boundedFeature, NULL };

    LilvInstance* instance = lilv_plugin_instantiate (plugin, kRate, features);
    if (instance == NULL)
    {
        fprintf (stderr, "lv2render: %s did not instantiate\n", argv[2]);
        return 2;
    }

    LilvNode* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
    LilvNode* controlClass = lilv_new_uri (world, LV2_CORE__ControlPort);
    LilvNode* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
    LilvNode* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);
    const uint32_t numPorts = lilv_plugin_get_num_ports (plugin);
    /* The static buffers below are indexed by port number, so a plug-in with more ports than rows
       has to stop here. */
    if (numPorts > kMaxPorts)
        return 2;

    static float audio[kMaxPorts][kBlock];
    static float controls[kMaxPorts];
    /* Static storage keeps these 2 MiB off the stack. Atoms need 64-bit alignment, and as a row is
       32768 bytes, a multiple of 8, every port's row starts aligned too. */
    static uint8_t atoms[kMaxPorts][kAtomBytes] __attribute__ ((aligned (8)));
    float* outs[2] = { NULL, NULL };
    int numOuts = 0, midiIn = -1;
    float* defaults = calloc (numPorts, sizeof (float));
    lilv_plugin_get_port_ranges_float (plugin, NULL, NULL, defaults);

    for (uint32_t p = 0; p < numPorts; ++p)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, p);
        const int isInput = lilv_port_is_a (plugin, port, inputClass);
        if (lilv_port_is_a (plugin, port, audioClass))
        {
            lilv_instance_connect_port (instance, p, audio[p]);
            /* Only the first two audio outputs are measured. Further ones still get a buffer, as
               do audio inputs, which hear silence because the buffers are zeroed before every
               block. */
            if (! isInput && numOuts < 2)
                outs[numOuts++] = audio[p];
        }
        else if (lilv_port_is_a (plugin, port, controlClass))
        {
            /* lilv reports NaN for a port without a default; such a control starts at 0. */
            controls[p] = isnan (defaults[p]) ? 0.0f : defaults[p];
            lilv_instance_connect_port (instance, p, &controls[p]);
        }
        else if (lilv_port_is_a (plugin, port, atomClass))
        {
            lilv_instance_connect_port (instance, p, atoms[p]);
            /* The first atom input takes the notes. The initial -1 marks that none has been found,
               since 0 is a valid port index. */
            if (isInput && midiIn < 0)
                midiIn = (int) p;
        }
        else
        {
            lilv_instance_connect_port (instance, p, NULL);
        }
    }
    if (numOuts == 0 || midiIn < 0)
    {
        fprintf (stderr, "lv2render: no audio output or no event input\n");
        return 2;
    }

    FILE* out = argc > 3 ? fopen (argv[3], "wb") : NULL;
    const LV2_URID midiEvent = mapUri (NULL, LV2_MIDI__MidiEvent);
    const LV2_URID chunk = mapUri (NULL, LV2_ATOM__Chunk);
    const uint8_t chord[4] = { 48, 55, 60, 64 };
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &map);

    lilv_instance_activate (instance);
    int finite = 1;
    float peak = 0.0f;
    Level held = { 0.0, 0 }, last = { 0.0, 0 };
    for (int b = 0; b < kTotalBlocks; ++b)
    {
        memset (audio, 0, sizeof audio);
        for (uint32_t p = 0; p < numPorts; ++p)
        {
            if ((int) p == midiIn)
                continue;
            LV2_Atom* atom = (LV2_Atom*) atoms[p];
            /* An atom output port expects its capacity in the header before each run, and the
               plug-in then overwrites it with what it wrote. This must therefore be repeated every
               block: 32768 less the 8-byte header is 32760. The MIDI input is skipped because the
               forge writes its header. */
            atom->size = kAtomBytes - sizeof (LV2_Atom);
            atom->type = chunk;
        }

        /* Setting the buffer rewinds the forge, so each block's sequence starts at the front. In
           blocks without notes, the plug-in still receives a valid, empty sequence. */
        lv2_atom_forge_set_buffer (&forge, atoms[midiIn], kAtomBytes);
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_sequence_head (&forge, &frame, 0);
        if (b == 0 || b == kHeldBlocks)
        {
            for (int n = 0; n < 4; ++n)
            {
                /* Block 0 sends note-on with velocity 100, so the first message is 0x90, 48, 100.
                   Block 187 sends the matching note-off, 0x80, 48, 0. Both use the first MIDI
                   channel. */
                const uint8_t message[3] = { (uint8_t) (b == 0 ? 0x90 : 0x80), chord[n], (uint8_t) (b == 0 ? 100 : 0) };
                /* The order is fixed by the event layout: time stamp, atom header, then body. The
                   write pads the 3 message bytes to 8, which keeps the next event aligned. All
                   four notes fall on frame 0 of the block. */
                lv2_atom_forge_frame_time (&forge, 0);
                lv2_atom_forge_atom (&forge, sizeof message, midiEvent);
                lv2_atom_forge_write (&forge, message, sizeof message);
            }
        }
        lv2_atom_forge_pop (&forge, &frame);

        lilv_instance_run (instance, kBlock);

        for (int s = 0; s < kBlock; ++s)
        {
            for (int c = 0; c < 2; ++c)
            {
                /* A mono plug-in has its single output used for both channels, so the file and the
                   counts are stereo either way. */
                const float v = outs[c < numOuts ? c : 0][s];
                /* NaN needs its own test: comparing it with the peak is always false, so it would
                   never show up there. */
                if (! isfinite (v))
                    finite = 0;
                if (fabsf (v) > peak)
                    peak = fabsf (v);
                /* The held window covers blocks 93 to 186, leaving out the first half so that a
                   slow attack does not lower the reading. The last window covers blocks 1032 to
                   1124, because 48000 / 512 rounds down to 93 blocks. Samples outside both count
                   only towards the peak and the finite check. */
                Level* level = b >= kHeldBlocks / 2 && b < kHeldBlocks ? &held
                               : b >= kTotalBlocks - kRate / kBlock    ? &last
                                                                       : NULL;
                if (level != NULL)
                {
                    level->sumSquares += (double) v * v;
                    ++level->count;
                }
                if (out != NULL)
                    fwrite (&v, sizeof v, 1, out);
            }
        }
    }
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
    if (out != NULL)
        fclose (out);

    const double heldRms = rmsOf (&held), lastRms = rmsOf (&last);
    printf ("lv2render: %s: peak %.4f, held rms %.5f, last second rms %.7f, %s\n", argv[2], peak, heldRms, lastRms,
            finite ? "finite" : "NOT FINITE");
    /* An RMS of 0.001 is -60 dBFS, and a factor of 0.01 is 40 dB: a held level of 0.1 must fall
       below 0.001. The comparison is strict, so a wholly silent render fails both the sounding and
       the dying test and prints both messages. A NaN level fails the same two. */
    const int sounds = heldRms > 1.0e-3, fits = peak <= 1.0f, dies = lastRms < heldRms * 0.01;
    if (! sounds)
        fprintf (stderr, "lv2render: the held chord is silent\n");
    if (! fits)
        fprintf (stderr, "lv2render: the output goes above 0 dBFS\n");
    if (! dies)
        fprintf (stderr, "lv2render: the sound has not died by 40 dB ten seconds after the release\n");

    /* The nodes belong to the world, so they are released before it. */
    free (defaults);
    lilv_node_free (audioClass);
    lilv_node_free (controlClass);
    lilv_node_free (atomClass);
    lilv_node_free (inputClass);
    lilv_node_free (uri);
    lilv_node_free (bundle);
    lilv_world_free (world);
    return finite && sounds && fits && dies ? 0 : 1;
}
