"""Pixel art of the caption-strip buttons, one character a pixel.

Letters name the 16 colours of the classic VGA palette (see PALETTE in
make_images.py); "." leaves the button face showing. Each emblem is drawn twice:
ART1 for the 20 x 19 buttons, ART2 for their 40 x 38 double-resolution twins.
An emblem is centred on the button face (the part inside the bevel); a pressed
button shows it one face pixel lower and further right.
"""

# --- 20 x 19 -------------------------------------------------------------------

ART1 = {}

# Reduce/enlarge button: the note is open (pressing reduces it) ...
ART1["triangle_down"] = [
    "KKKKKKKKK",
    ".KKKKKKK.",
    "..KKKKK..",
    "...KKK...",
    "....K....",
]

# ... and the note is reduced (pressing enlarges it).
ART1["triangle_up"] = list(reversed(ART1["triangle_down"]))

# A locked (confidential) note.
ART1["padlock"] = [
    "...KKKKK...",
    "..KWgggGK..",
    ".KWK...KGK.",
    ".KgK...KGK.",
    ".KgK...KGK.",
    "KKKKKKKKKKK",
    "KYWWYYYYYyK",
    "KYWYYYYYYyK",
    "KYYYKKKYYyK",
    "KYYYKKKYYyK",
    "KYYYYKYYYyK",
    "KYYYYKYYYyK",
    "KyyyyyyyyyK",
    "KKKKKKKKKKK",
]

# The alarm button.
ART1["bell"] = [
    ".....KKK.....",
    "....KYYYK....",
    "...KWYYYyK...",
    "..KYWYYYYyK..",
    "..KYWYYYYyK..",
    "..KYWYYYYyK..",
    "..KYWYYYYyK..",
    ".KYWYYYYYYyK.",
    ".KYYYYYYYYyK.",
    "KYYYYYYYYYYyK",
    "KKKKKKKKKKKKK",
    ".....KyK.....",
    "......K......",
]

# Second phase of the blinking alarm: the bell rings, rays on both sides.
ART1["bell_ringing"] = [
    ".......KKK.......",
    "R.....KYYYK.....R",
    ".R...KWYYYyK...R.",
    "....KYWYYYYyK....",
    "RR..KYWYYYYyK..RR",
    "....KYWYYYYyK....",
    ".R..KYWYYYYyK..R.",
    "R..KYWYYYYYYyK..R",
    "...KYYYYYYYYyK...",
    "..KYYYYYYYYYYyK..",
    "..KKKKKKKKKKKKK..",
    ".........KyK.....",
    "..........K......",
]

# The red corner of a set alarm, drawn at the top-left of the face.
ART1["corner"] = [
    "RRRRR",
    "RRRR.",
    "RRR..",
    "RR...",
    "R....",
]

# Send: a messenger running with a letter.
ART1["runner"] = [
    ".......bb........",
    ".......bb........",
    ".................",
    "....bbbbb..KKKKKK",
    "...bbbbbbb.KGWWGK",
    "..b..bbb.bbKWGGWK",
    ".b...bbb...KWWWWK",
    "....bbbb...KKKKKK",
    "...bbb.bb........",
    "..bbb...bb.......",
    ".bb.....bb.......",
    "bb......bbbb.....",
]

# Stroke: text struck through.
ART1["struck"] = [
    "......K.......RR",
    "......K.....RR..",
    "..KK..KKK.RRKKK.",
    "....K.K.RR.K....",
    "..KKK.RR.K.K....",
    ".K..RRK..K.K....",
    "..RRK.KKK...KKK.",
    "RR..............",
]

# Information.
ART1["question"] = [
    "..bbbb..",
    ".bb..bb.",
    "bb....bb",
    "bb....bb",
    ".....bb.",
    "....bb..",
    "...bb...",
    "...bb...",
    "........",
    "...bb...",
    "...bb...",
]

# Close (delete) the note.
ART1["cross"] = [
    "RR......RR",
    "RRR....RRR",
    ".RRR..RRR.",
    "..RRRRRR..",
    "...RRRR...",
    "...RRRR...",
    "..RRRRRR..",
    ".RRR..RRR.",
    "RRR....RRR",
    "RR......RR",
]

# --- 40 x 38 -------------------------------------------------------------------

ART2 = {}

ART2["triangle_down"] = [
    "KKKKKKKKKKKKKKKKKK",
    ".KKKKKKKKKKKKKKKK.",
    "..KKKKKKKKKKKKKK..",
    "...KKKKKKKKKKKK...",
    "....KKKKKKKKKK....",
    ".....KKKKKKKK.....",
    "......KKKKKK......",
    ".......KKKK.......",
    "........KK........",
]

ART2["triangle_up"] = list(reversed(ART2["triangle_down"]))

ART2["padlock"] = [
    ".......KKKKKKKK.......",
    ".....KKWWWggggGKK.....",
    "....KWWgKKKKKKgGGK....",
    "...KWWgK......KgGGK...",
    "...KWWgK......KgGGK...",
    "...KWWgK......KgGGK...",
    "...KWWgK......KgGGK...",
    "...KWWgK......KgGGK...",
    "...KWWgK......KgGGK...",
    "...KWWgK......KgGGK...",
    "KKKKKKKKKKKKKKKKKKKKKK",
    "KWWWWWWWWWWWWWWWWWWWyK",
    "KWYYYYYYYYYYYYYYYYYyyK",
    "KWYYYYYYYYYYYYYYYYYyyK",
    "KWYYYYYYYKKKKYYYYYYyyK",
    "KWYYYYYYKKKKKKYYYYYyyK",
    "KWYYYYYYKKKKKKYYYYYyyK",
    "KWYYYYYYYKKKKYYYYYYyyK",
    "KWYYYYYYYYKKYYYYYYYyyK",
    "KWYYYYYYYYKKYYYYYYYyyK",
    "KWYYYYYYYYKKYYYYYYYyyK",
    "KWYYYYYYYYKKYYYYYYYyyK",
    "KWYYYYYYYYKKYYYYYYYyyK",
    "KWYYYYYYYYYYYYYYYYYyyK",
    "KWYYYYYYYYYYYYYYYYYyyK",
    "KWYYYYYYYYYYYYYYYYYyyK",
    "KyyyyyyyyyyyyyyyyyyyyK",
    "KKKKKKKKKKKKKKKKKKKKKK",
]

ART2["bell"] = [
    "..........KKKKKK..........",
    "........KKYYYYYYKK........",
    ".......KWYYYYYYYYyK.......",
    "......KYWYYYYYYYYYyK......",
    ".....KYWWYYYYYYYYYYyK.....",
    ".....KYWWYYYYYYYYYYyK.....",
    ".....KYWWYYYYYYYYYYyK.....",
    ".....KYWWYYYYYYYYYYyK.....",
    ".....KYWWYYYYYYYYYYyK.....",
    ".....KYWWYYYYYYYYYYyK.....",
    ".....KYWWYYYYYYYYYYyK.....",
    ".....KYWWYYYYYYYYYYyK.....",
    ".....KYWWYYYYYYYYYYyK.....",
    ".....KYWWYYYYYYYYYYyK.....",
    "....KYWYYYYYYYYYYYYYyK....",
    "....KYWYYYYYYYYYYYYyyK....",
    "...KYWYYYYYYYYYYYYYYyyK...",
    "..KYWYYYYYYYYYYYYYYYYyyK..",
    ".KYYYYYYYYYYYYYYYYYYYYyyK.",
    "KYYYYYYYYYYYYYYYYYYYYYYyyK",
    "KKKKKKKKKKKKKKKKKKKKKKKKKK",
    "KKKKKKKKKKKKKKKKKKKKKKKKKK",
    "..........KyyyyK..........",
    "..........KyyyyK..........",
    "...........KKKK...........",
    "..........................",
]

ART2["bell_ringing"] = [
    "..............KKKKKK..............",
    "............KKYYYYYYKK............",
    "RR.........KWYYYYYYYYyK.........RR",
    ".RR.......KYWYYYYYYYYYyK.......RR.",
    "..RR.....KYWWYYYYYYYYYYyK.....RR..",
    ".........KYWWYYYYYYYYYYyK.........",
    ".........KYWWYYYYYYYYYYyK.........",
    ".........KYWWYYYYYYYYYYyK.........",
    "RRRR.....KYWWYYYYYYYYYYyK.....RRRR",
    "RRRR.....KYWWYYYYYYYYYYyK.....RRRR",
    ".........KYWWYYYYYYYYYYyK.........",
    ".........KYWWYYYYYYYYYYyK.........",
    ".........KYWWYYYYYYYYYYyK.........",
    ".........KYWWYYYYYYYYYYyK.........",
    "..RR....KYWYYYYYYYYYYYYYyK....RR..",
    ".RR.....KYWYYYYYYYYYYYYyyK.....RR.",
    "RR.....KYWYYYYYYYYYYYYYYyyK.....RR",
    "......KYWYYYYYYYYYYYYYYYYyyK......",
    ".....KYYYYYYYYYYYYYYYYYYYYyyK.....",
    "....KYYYYYYYYYYYYYYYYYYYYYYyyK....",
    "....KKKKKKKKKKKKKKKKKKKKKKKKKK....",
    "....KKKKKKKKKKKKKKKKKKKKKKKKKK....",
    "..................KyyyyK..........",
    "..................KyyyyK..........",
    "...................KKKK...........",
    "..................................",
]

ART2["corner"] = [
    "RRRRRRRRRR",
    "RRRRRRRRR.",
    "RRRRRRRR..",
    "RRRRRRR...",
    "RRRRRR....",
    "RRRRR.....",
    "RRRR......",
    "RRR.......",
    "RR........",
    "R.........",
]

ART2["runner"] = [
    ".............bbb................",
    "............bbbbb...............",
    "............bbbbb...............",
    "............bbbbb...............",
    ".............bbb................",
    "................................",
    ".........bbbbbbb................",
    "........bbbbbbbbb....KKKKKKKKKKK",
    "......bbbbbbbbbbbbb..KGWWWWWWWGK",
    ".....bbb..bbbbbb.bbbbKWGWWWWWGWK",
    "....bbb...bbbbbb..bbbKWWGWWWGWWK",
    "...bbb....bbbbbb.....KWWWGWGWWWK",
    "..bbb.....bbbbbb.....KWWWWGWWWWK",
    "..........bbbbbb.....KWWWWWWWWWK",
    ".........bbbbbbb.....KWWWWWWWWWK",
    "........bbbb.bbbb....KKKKKKKKKKK",
    ".......bbbb...bbbb..............",
    "......bbbb.....bbbb.............",
    ".....bbbb.......bbbb............",
    "....bbbb.........bbb............",
    "...bbbb..........bbb............",
    "..bbbb...........bbb............",
    ".bbbb............bbbb...........",
    "bbbb.............bbbbbb.........",
]

ART2["struck"] = [
    "............KK..............RRRR",
    "............KK............RRRR..",
    "............KK..........RRRR....",
    "............KK........RRRR......",
    "...KKKKK....KK.KKK..RRRRKKK.....",
    "..KK...KK...KKK..KRRRRKK..KK....",
    ".......KK...KK..RRRR..KK........",
    ".......KK...KKRRRRK...KK........",
    "...KKKKKK...RRRR.KK...KK........",
    "..KK...KK.RRRR...KK...KK........",
    "..KK...KRRRRKK...KK...KK........",
    "..KK..RRRR..KK...KK...KK........",
    "..KKRRRRK...KKK..KK...KK..KK....",
    "..RRRR.KK...KK.KKK.....KKKK.....",
    "RRRR............................",
    "RR..............................",
]

ART2["question"] = [
    ".....bbbbbb.....",
    "...bbbbbbbbbb...",
    "..bbbbbbbbbbbb..",
    ".bbbbb....bbbbb.",
    ".bbbb......bbbb.",
    ".bbbb......bbbb.",
    "..........bbbbb.",
    ".........bbbbb..",
    "........bbbbb...",
    ".......bbbbb....",
    "......bbbbb.....",
    "......bbbb......",
    "......bbbb......",
    "......bbbb......",
    "......bbbb......",
    "................",
    "................",
    "......bbbb......",
    "......bbbb......",
    "......bbbb......",
    "......bbbb......",
    "................",
]

ART2["cross"] = [
    "RRRR............RRRR",
    "RRRRR..........RRRRR",
    "RRRRRR........RRRRRR",
    "RRRRRRR......RRRRRRR",
    ".RRRRRRR....RRRRRRR.",
    "..RRRRRRR..RRRRRRR..",
    "...RRRRRRRRRRRRRR...",
    "....RRRRRRRRRRRR....",
    ".....RRRRRRRRRR.....",
    "......RRRRRRRR......",
    "......RRRRRRRR......",
    ".....RRRRRRRRRR.....",
    "....RRRRRRRRRRRR....",
    "...RRRRRRRRRRRRRR...",
    "..RRRRRRR..RRRRRRR..",
    ".RRRRRRR....RRRRRRR.",
    "RRRRRRR......RRRRRRR",
    "RRRRRR........RRRRRR",
    "RRRRR..........RRRRR",
    "RRRR............RRRR",
]
