/*
 * Holds reference data as two text tables, one line per preset, with fields split by a vertical
 * bar. The program number links them: the first table names every program, and the second gives
 * settings for a selection of them, repeating the name so that a line can be checked against the
 * first. Nothing here parses or validates the text, so a mistyped key or number compiles and can
 * only surface in the code that reads it. A renamed or renumbered preset that appears in both
 * tables has to be changed in both.
 */
#pragma once

// The factory presets as the instrument documents them: program, bank and name of every
// preset, then every value that differs from a bank preset's base for the documented ones.

namespace oruk::quarin::fixture
{

// Each line is program, bank and name, as in 39|TU VOZ|Estirar. Programs run from 0 to 156 without
// a gap, and each bank is one unbroken run. Split on the bar and not on spaces, since banks and
// names can contain them. The raw literal starts with a line break, so the first line is empty,
// and any comment inside it would become data. Accented letters are UTF-8 and take several bytes,
// so byte comparisons need the same encoded form on both sides. Storing a u8 literal as const
// char* works in C++17 but not under C++20's char8_t rules.
inline const char* const presetNames = u8R"(
0|INIT|INIT
1|ÁNGELES|Lux Aeterna
2|ÁNGELES|Serafín
3|ÁNGELES|Ala
4|ÁNGELES|Engel
5|ÁNGELES|Ave
6|ÁNGELES|Himmelsk
7|ÁNGELES|Kulning
8|VOCES|Monjes
9|VOCES|Profundo
10|VOCES|Vespro
11|VOCES|Susurro
12|VOCES|Bocca Chiusa
13|VOCES|Madrigal
14|VOCES|Letanía
15|IGLESIAS|Stavkirke
16|IGLESIAS|Taxco
17|IGLESIAS|Puebla
18|IGLESIAS|Bordón
19|IGLESIAS|Sacristía
20|IGLESIAS|Nave
21|IGLESIAS|Kantor
22|IGLESIAS|Cripta
23|CIELO|Tintinnabuli
24|CIELO|Hielo Fino
25|CIELO|Polarnatt
26|CIELO|Perla
27|CIELO|Velo
28|CIELO|Senoidal
29|CIELO|Escarcha
30|CIELO|Lumen
31|CIELO|Empíreo
32|CIELO|Pluma
33|NOCHE|Abisal
34|NOCHE|Monolito
35|NOCHE|Polvo
36|NOCHE|Hormigón
37|NOCHE|Benthos
38|NOCHE|Vigilia
39|TU VOZ|Estirar
40|TU VOZ|Congelar
41|TU VOZ|Deshacer
42|TU VOZ|Bucle
43|TU VOZ|Coro Propio
44|TU VOZ|Iglesia Propia
45|TU VOZ|Relicario
46|TU VOZ|Ceniza
47|TU VOZ|Con Coro
48|FIRMAS|Ahogada
49|FIRMAS|Lluvia Neón
50|FIRMAS|Terminal
51|FIRMAS|Mantra
52|FIRMAS|Cinta
53|FIRMAS|Espejo
54|FIRMAS|Lento Infinito
55|FIRMAS|Arco
56|FIRMAS|Fiordo
57|FIRMAS|Fragmento
58|FIRMAS|Pulso Blanco
59|FIRMAS|Atmósfera
60|FIRMAS|Infancia
61|FIRMAS|Peldaños Altos
62|FIRMAS|Nevada
63|FIRMAS|Torre del Viento
64|FIRMAS|Camino
65|FIRMAS|Cuaresma
66|CINE|Horizonte
67|CINE|Solaris
68|CINE|La Zona
69|CINE|Overlook
70|CINE|Heptápodo
71|CINE|Endurance
72|CINE|Balsa
73|CINE|Bajo la Piel
74|CINE|Llanura
75|CINE|Niebla
76|CINE|Roce Helado
77|CINE|Renacido
78|CINE|Arrakis
79|ETÉREO|Bruma
80|ETÉREO|Rocío
81|ETÉREO|Sirena
82|ETÉREO|Desierto
83|ETÉREO|Marea Lenta
84|ETÉREO|Deslizar
85|ETÉREO|Pálido
86|ETÉREO|Pétalo
87|ETÉREO|Casa de Playa
88|ETÉREO|Cuarto de Atrás
89|ETÉREO|Brooklyn
90|ETÉREO|Idioma del Aire
91|ETÉREO|Imperial
92|ETÉREO|Cuna
93|BERLÍN|Wasserturm
94|BERLÍN|Basalt
95|BERLÍN|Kowloon
96|BERLÍN|Kreuzberg
97|BERLÍN|Isla
98|BERLÍN|Plattenbau
99|BERLÍN|Hafen
100|BERLÍN|Suomi
101|BERLÍN|Grieta
102|BERLÍN|Invierno
103|BERLÍN|Königsforst
104|BERLÍN|Halle
105|BERLÍN|Spree
106|COROS|Bulgarka
107|COROS|Kartuli
108|COROS|Gregoriano
109|COROS|Znamenny
110|COROS|Khöömei
111|COROS|Tenore
112|COROS|Paghjella
113|COROS|Gyuto
114|COROS|Mbube
115|COROS|Arpa Sagrada
116|COROS|Monodia
117|COROS|Qawwali
118|COROS|Shōmyō
119|COROS|Joik
120|SINTES|Coro Dos
121|SINTES|Júpiter
122|SINTES|Latón
123|SINTES|Profeta
124|SINTES|Ensemble
125|SINTES|Flauta de Cinta
126|SINTES|Ochentas
127|SINTES|Polifónico
128|SINTES|Fantasía
129|SINTES|Vector
130|SINTES|Onda
131|SINTES|Vox Humana
132|SINTES|Cuerdas Setenta
133|SINTES|Oxígeno
134|MÉXICO|Retablo
135|MÉXICO|Ofrenda
136|MÉXICO|Copal
137|MÉXICO|Trío
138|MÉXICO|Lowrider
139|MÉXICO|Zócalo
140|MÉXICO|Cenote
141|MÉXICO|Sonora
142|MÉXICO|Tepeyac
143|MÉXICO|Monarca
144|MÉXICO|Aguacero
145|MÉXICO|Volcán
146|MÉXICO|Cilindrero
147|MÉXICO|Repique
148|MÉXICO|Real de Catorce
149|CELOSÍA|Amanecer
150|CELOSÍA|Persiana
151|CELOSÍA|Rejilla
152|CELOSÍA|Ojo de Buey
153|CELOSÍA|Cierre
154|CELOSÍA|Piedra que Canta
155|CELOSÍA|Persiana Baja
156|CELOSÍA|Vela tras Celosía
)";

// Each line is program, name and a space-separated list of key=value pairs. Split on the bars
// first: 154|Piedra que Canta has spaces in its name, so cutting at spaces from the start would
// break it. Programs ascend with gaps, as 2 is followed by 4, so look lines up by number, not by
// position. A key left out means the base value, not zero; a zero that matters is written, as in
// form=0 for program 4. Values may be whole, fractional or negative, such as octave=-1 or
// ascensionRise=-0.5. This literal also begins with an empty line.
inline const char* const presetValues = u8R"(
1|Lux Aeterna|voices=8 spread=14 breath=0.4 motion=0.5 tint=1400 depth=0.15 light=10000 bloom=0.3 lowCut=90 attack=4 decay=6 sustain=0.9 release=8 drift=0.45 width=0.9 spaceSize=0.85 spaceDecay=12 spacePre=40 spaceMix=0.45 lfo1On=1 lfo1Rate=11 lfo1Depth=0.15
2|Serafín|form=0.6 voices=6 spread=6 breath=0.45 octave=1 tint=2200 depth=0.2 light=9000 bloom=0.25 attack=2.5 decay=4 release=6 width=0.8 spaceType=4 spaceSize=0.8 spaceDecay=10 spaceMix=0.5
4|Engel|form=0 voices=8 spread=20 motion=0.6 tint=700 depth=0.1 light=4200 bloom=0.4 attack=6 decay=8 sustain=0.9 release=12 drift=0.5 width=1 spaceSize=0.95 spaceDecay=20 spacePre=60 spaceMix=0.6
6|Himmelsk|form=0.4 voices=8 spread=4 breath=0.15 motion=0.3 octave=1 tint=1600 depth=0.2 light=8000 bloom=0.3 attack=3.5 decay=5 sustain=0.9 release=9 width=0.9 spaceType=4 spaceSize=0.9 spaceDecay=14 spacePre=45 spaceMix=0.55 lfo1On=1 lfo1Wave=0 lfo1Target=9 lfo1Depth=0.12
7|Kulning|form=0.92 voices=2 spread=3 motion=0.2 octave=1 tint=3000 depth=0.15 light=9500 bloom=0.15 attack=0.9 sustain=0.95 release=6 drift=0.15 width=0.4 spaceType=0 spaceSize=0.95 spaceDecay=14 spacePre=80 spaceMix=0.5
8|Monjes|form=0.15 voices=6 spread=5 breath=0.2 motion=0.3 octave=-1 tint=500 depth=0.15 light=4200 bloom=0.2 lowCut=55 attack=1.2 sustain=0.9 release=4 drift=0.25 width=0.6 spaceType=0 spaceSize=0.7 spaceDecay=6 spacePre=25
15|Stavkirke|model=1 form=0 voices=2 spread=4 breath=0.35 motion=0.1 tint=600 depth=0.1 light=3500 bloom=0.1 attack=0.25 decay=1 sustain=1 release=1.8 drift=0.05 width=0.4 spaceType=1 spaceSize=0.45 spaceDecay=3 spacePre=10 spaceMix=0.35
16|Taxco|model=1 form=1 voices=3 spread=6 breath=0.2 motion=0.1 tint=700 depth=0.25 light=7000 bloom=0.05 attack=0.2 decay=1 sustain=1 release=2.5 drift=0.05 width=0.6 spaceType=0 spaceSize=0.85 spaceMix=0.45
17|Puebla|model=1 form=0.66 voices=2 spread=3 breath=0.15 motion=0.1 depth=0.15 light=6000 bloom=0.05 attack=0.3 decay=1 sustain=1 release=3 drift=0.05 width=0.5 spaceType=0 spaceSize=0.95 spaceDecay=9 spacePre=40 spaceMix=0.5
19|Sacristía|model=1 form=0.15 voices=1 spread=0 breath=0.3 motion=0.05 tint=800 depth=0.05 light=4200 bloom=0.05 attack=0.15 decay=1 sustain=1 release=1.2 drift=0.03 width=0.3 spaceType=1 spaceSize=0.3 spaceDecay=1.5 spacePre=8 spaceMix=0.25
20|Nave|model=3 form=0.35 voices=6 spread=6 breath=0.5 motion=0.4 octave=-1 tint=600 depth=0.2 light=3500 bloom=0.3 lowCut=45 attack=3 decay=5 sustain=0.9 release=8 drift=0.4 width=0.9 spaceType=0 spaceSize=0.9 spaceDecay=10 spacePre=50 spaceMix=0.5
22|Cripta|model=1 form=0.2 voices=3 spread=5 breath=0.4 motion=0.2 octave=-1 tint=250 light=1100 bloom=0.1 lowCut=40 attack=1.5 decay=2 sustain=1 release=6 drift=0.2 width=0.6 spaceType=0 spaceSize=0.9 spaceDecay=12 spacePre=60 spaceMix=0.5
23|Tintinnabuli|model=2 form=0.1 voices=2 spread=3 breath=0.2 motion=0.25 tint=1400 depth=0.1 light=8000 bloom=0.1 attack=1.5 decay=4 release=7 drift=0.15 spaceType=0 spaceSize=0.8 spaceDecay=8 spaceMix=0.45
24|Hielo Fino|model=2 form=0.8 voices=3 breath=0.15 motion=0.6 tint=2000 depth=0.15 light=9000 bloom=0.1 attack=2 decay=4 sustain=0.8 release=6 width=0.8 spaceType=1 spaceSize=0.4 spaceDecay=2 spacePre=10 spaceMix=0.25
25|Polarnatt|model=4 form=0.3 voices=3 spread=6 breath=0 motion=0.8 tint=600 depth=0.1 light=4000 bloom=0.3 attack=5 decay=6 sustain=0.9 release=12 drift=0.5 width=1 spaceSize=0.95 spaceDecay=25 spacePre=60 spaceMix=0.6
30|Lumen|model=4 form=0.9 voices=3 spread=8 breath=0 motion=0.5 octave=1 tint=2600 depth=0.25 light=14000 bloom=0.2 attack=3 decay=5 release=10 width=1 spaceType=4 spaceSize=0.9 spaceDecay=16 spacePre=50 spaceMix=0.55
33|Abisal|model=4 form=0.1 voices=3 spread=8 breath=0 motion=0.3 octave=-1 tint=300 depth=0.2 light=1400 bloom=0.2 lowCut=40 attack=4 decay=6 sustain=0.9 release=12 drift=0.5 width=0.9 spaceSize=0.9 spaceDecay=20 spacePre=50 spaceMix=0.5
34|Monolito|form=0.05 voices=8 spread=30 breath=0.5 motion=0.7 octave=-1 tint=400 depth=0.25 light=2200 bloom=0.3 lowCut=45 attack=6 decay=8 sustain=0.9 release=14 drift=0.6 width=1 spaceSize=0.95 spaceDecay=20 spacePre=60 spaceMix=0.55 lfo1On=1 lfo1Rate=11 lfo1Target=1
37|Benthos|model=4 voices=3 spread=25 breath=0 motion=0.9 tint=400 light=900 bloom=0.2 lowCut=30 attack=5 decay=6 sustain=0.9 release=14 drift=0.7 width=1 spaceSize=0.95 spaceDecay=24 spacePre=60 spaceMix=0.65 lfo1On=1 lfo1Target=11 lfo1Depth=0.4
38|Vigilia|model=1 voices=3 spread=6 breath=0.4 motion=0.2 octave=-1 tint=300 depth=0.25 light=1400 bloom=0.1 lowCut=40 attack=2 sustain=1 release=8 drift=0.2 spaceType=0 spaceSize=0.95 spaceDecay=14 spacePre=50 spaceMix=0.5 lfo1On=1 lfo1Wave=4 lfo1Rate=11 lfo1Target=11 lfo1Depth=0.6
39|Estirar|luzOn=0 vozOn=1 length=0.7 scan=0.08 grain=220 density=0.6 depth=0.1 light=9000 bloom=0.15 attack=1.5 sustain=0.9 release=5 drift=0.2 width=0.8 spaceType=0 spaceDecay=8 spacePre=25
48|Ahogada|model=4 form=0.9 voices=2 spread=6 breath=0 motion=0.3 tint=2600 light=14000 bloom=0 lowCut=150 attack=0.008 decay=1.6 sustain=0.55 release=3 drift=0.2 width=1 spaceType=2 spaceSize=0.6 spaceDecay=3.5 spacePre=10 spaceMix=0.3 cortejoOn=1 cortejoDepth=0.9 cortejoRate=0.65 cortejoMix=0.7 peregrinoOn=1 peregrinoTime=1 peregrinoFeedback=0.6 peregrinoWalk=0.25 peregrinoMix=0.5
62|Nevada|model=4 form=1 voices=1 spread=0 breath=0 motion=0.4 octave=2 tint=3500 depth=0.2 light=16000 bloom=0 lowCut=400 attack=0.005 decay=1.8 sustain=0.25 release=4 width=1 spaceSize=0.85 spaceDecay=15 spacePre=40 spaceMix=0.45 luzLevel=0.9 output=8 ascensionOn=1 ascensionRise=-0.5 ascensionHeight=1 ascensionMix=0.6 peregrinoOn=1 peregrinoTime=4 peregrinoFeedback=0.45 peregrinoWalk=0.8 peregrinoMix=0.35
66|Horizonte|model=4 form=0.4 voices=4 spread=20 breath=0 motion=0.45 octave=-1 light=1100 bloom=1 lowCut=40 attack=2 decay=4 sustain=0.9 release=9 drift=0.4 width=1 spaceType=0 spaceSize=0.95 spaceDecay=12 spacePre=50 spaceMix=0.5 lfo1On=1 lfo1Wave=0 lfo1Rate=9 lfo1Target=11 lfo1Depth=0.4 cortejoOn=1 cortejoRate=0.4 cortejoMix=0.4 peregrinoOn=1 peregrinoTime=7 peregrinoFeedback=0.6 peregrinoWalk=0.8
79|Bruma|model=4 form=0.75 voices=3 breath=0 motion=0.5 tint=2000 light=10000 bloom=0.2 attack=0.4 decay=2 release=4 width=1 spaceType=4 spaceSize=0.8 spaceDecay=9 spacePre=25 cortejoOn=1 cortejoDepth=0.8 cortejoMix=0.55 peregrinoOn=1 peregrinoTime=0 peregrinoWalk=0.4
93|Wasserturm|model=1 form=0.55 voices=2 spread=6 breath=0.15 motion=0.1 depth=0.35 light=3500 bloom=0.4 lowCut=90 attack=0.005 decay=0.35 sustain=0.25 release=1.2 drift=0.1 width=0.6 spaceType=2 spaceSize=0.6 spaceDecay=4 spacePre=10 spaceMix=0.3 output=7 peregrinoOn=1 peregrinoFeedback=0.78 peregrinoWalk=0.6 peregrinoMix=0.45
106|Bulgarka|form=0.65 voices=3 spread=30 breath=0.2 motion=0.15 octave=1 tint=2000 depth=0.15 light=9000 bloom=0.05 attack=0.4 decay=2 sustain=0.95 release=2.5 drift=0.1 width=0.6 spaceType=1 spaceSize=0.45 spaceDecay=2 spacePre=10 spaceMix=0.25 bocaOn=1 bocaVowel=0.7 bocaMove=0.1 bocaMix=0.25
108|Gregoriano|form=0.15 voices=6 spread=3 breath=0.2 motion=0.2 tint=600 depth=0.1 light=4000 bloom=0.1 lowCut=50 attack=0.5 decay=2 sustain=0.95 release=4 drift=0.15 width=0.5 spaceType=0 spaceSize=0.95 spaceDecay=16 spacePre=60 spaceMix=0.55
109|Znamenny|form=0.08 voices=8 spread=6 breath=0.15 motion=0.3 octave=-1 tint=380 depth=0.2 light=2600 bloom=0.2 lowCut=40 attack=1.5 sustain=0.9 release=6 drift=0.25 spaceType=0 spaceSize=0.9 spaceDecay=10 spacePre=40 spaceMix=0.45 luzLevel=0.35 campanarioOn=1 campanarioToll=8 campanarioBronze=0.95 campanarioMix=0.45
116|Monodia|form=0.9 voices=1 spread=0 breath=0.2 motion=0.2 octave=1 tint=2400 depth=0.15 light=8000 bloom=0.1 attack=1 sustain=0.95 release=5 drift=0.15 width=0.4 spaceType=0 spaceSize=0.95 spaceDecay=12 spacePre=60 spaceMix=0.5 eolicaOn=1 eolicaRing=14 eolicaBright=0.3 eolicaMix=0.4
120|Coro Dos|model=4 form=0.5 voices=2 spread=8 breath=0 motion=0.3 tint=1200 depth=0.2 light=6000 bloom=0.3 attack=0.5 decay=2 sustain=0.9 release=3 drift=0.2 width=0.9 spaceType=1 spaceSize=0.5 spaceDecay=2.5 spacePre=10 spaceMix=0.25 cortejoOn=1 cortejoDepth=0.7 cortejoRate=0.8 cortejoMix=0.6
134|Retablo|model=1 form=0.95 voices=3 spread=7 breath=0.2 motion=0.1 tint=750 light=7500 bloom=0.05 attack=0.02 decay=1 sustain=1 release=3 drift=0.05 width=0.6 spaceType=0 spaceSize=0.9 spaceDecay=8 spacePre=35 spaceMix=0.45 luzLevel=0.5 campanarioOn=1 campanarioToll=10 campanarioMix=0.2
135|Ofrenda|form=0.35 voices=4 spread=6 breath=0.3 motion=0.3 depth=0.4 light=4500 bloom=0.2 attack=2 sustain=0.9 release=7 width=0.8 spaceType=0 spaceSize=0.8 spaceDecay=8 mantoOn=1 mantoBlur=4 mantoShimmer=0.3 mantoMix=0.3 veladoraOn=1 veladoraFlame=0.8 veladoraDraft=0.4 veladoraGlow=0.4
136|Copal|model=3 form=0.3 voices=4 spread=8 breath=0.6 motion=0.5 octave=-1 tint=700 depth=0.35 light=1500 bloom=0.2 lowCut=50 attack=3 decay=4 sustain=0.9 release=9 drift=0.4 width=1 spaceSize=0.85 spaceDecay=14 spacePre=40 spaceMix=0.45 luzLevel=1 mantoOn=1 mantoBlur=9 mantoShimmer=0.5 mantoMix=0.6 veladoraOn=1 veladoraDraft=0.2 veladoraGlow=0.35
142|Tepeyac|form=0.5 voices=6 spread=10 breath=0.3 motion=0.4 tint=1100 light=5500 bloom=0.2 attack=1.5 sustain=0.9 release=6 width=0.9 spaceType=0 spaceSize=0.9 spaceDecay=9 spacePre=40 spaceMix=0.45 cortejoOn=1 cortejoDepth=0.7 cortejoRate=0.15 cortejoMix=0.4 veladoraOn=1 veladoraFlame=0.5 veladoraDraft=0.4
149|Amanecer|form=0.45 voices=6 spread=8 breath=0.3 tint=1200 depth=0.15 light=12000 bloom=0 attack=1 sustain=0.95 release=6 width=0.9 spaceType=0 spaceSize=0.9 spaceDecay=10 spacePre=40 celosiaOn=1 celosiaCutoff=160 celosiaRes=0.35 celosiaEnv=0.85 celosiaAttack=12 celosiaRelease=8 celosiaKey=0.2
150|Persiana|model=4 form=0.8 voices=3 spread=10 breath=0 motion=0.3 tint=2000 depth=0 light=16000 bloom=0 attack=0.4 decay=2 sustain=0.9 release=4 drift=0.2 width=1 spaceType=2 spaceSize=0.6 spaceDecay=4 spacePre=15 spaceMix=0.3 lfo1On=1 lfo1Wave=0 lfo1Rate=8 lfo1Target=30 lfo1Depth=0.7 celosiaOn=1 celosiaType=2 celosiaCutoff=1100 celosiaRes=0.7 celosiaEnv=0 celosiaAttack=1 celosiaRelease=3 celosiaKey=0.3
154|Piedra que Canta|model=4 form=0.5 voices=1 spread=0 breath=0 motion=0.1 depth=0 light=14000 bloom=0 attack=0.8 decay=2 sustain=0.95 release=4 drift=0.2 width=0 spaceType=0 spaceSize=0.95 spaceDecay=14 spacePre=60 spaceMix=0.5 luzLevel=0.3 lfo1On=1 lfo1Wave=0 lfo1Target=31 lfo1Depth=0.2 celosiaOn=1 celosiaType=1 celosiaCutoff=1100 celosiaRes=0.92 celosiaEnv=0.1 celosiaAttack=2 celosiaRelease=4 celosiaKey=1
)";

} // namespace oruk::quarin::fixture
