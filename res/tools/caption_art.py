"""Pixel art of the caption-strip buttons, one character a pixel.

Letters name the 16 colours of the classic VGA palette (see PALETTE in
make_images.py); "." leaves the button face showing. Each emblem is drawn twice:
ART1 for the 20 x 19 buttons, ART2 for their 40 x 38 double-resolution twins.
An emblem is centred on the button face (the part inside the bevel); a pressed
button shows it one face pixel lower and further right.
"""

# --- 20 x 19 -------------------------------------------------------------------

ART1 = {}

ART1["triangle_down"] = [
    "KKKKKKKKK",
    ".KKKKKKK.",
    "..KKKKK..",
    "...KKK...",
    "....K....",
]

ART1["triangle_up"] = list(reversed(ART1["triangle_down"]))

ART1["padlock"] = [
    "...KKKKK...",
    "..KWgggGK..",
    ".KWK...KGK.",
    ".KgK...KGK.",
    ".KgK...KGK.",
    "KKKKKKKKKKK",
    "KYWWYYYYYyK",
    "KYWYYKYYYyK",
    "KYYYKKKYYyK",
    "KYYYYKYYYyK",
    "KYYYYKYYYyK",
    "KYYYYYYYYyK",
    "KyyyyyyyyyK",
    "KKKKKKKKKKK",
]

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

ART1["corner"] = [
    "RRRRR",
    "RRRR.",
    "RRR..",
    "RR...",
    "R....",
]

ART1["runner"] = [
    "......bbb.......",
    ".....bbbbb......",
    "......bbb.KKKKKK",
    "....bbbbb.KKWWKK",
    "...bbbbbbbKWKKWK",
    "..b..bbb..KWWWWK",
    ".b...bbb..KKKKKK",
    ".....bbbb.......",
    "....bb..bb......",
    "...bb....bb.....",
    ".bbb......b.....",
    ".b........bb....",
]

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

ART1["question"] = [
    "..bbbb..",
    ".bbBBbb.",
    "bbB..Bbb",
    "bb....bb",
    ".....bb.",
    "....bb..",
    "...bb...",
    "...bb...",
    "........",
    "...bb...",
    "...bb...",
]

ART1["cross"] = [
    "RR......RR",
    "RRR....RRr",
    ".RRR..RRr.",
    "..RRRRRr..",
    "...RRRr...",
    "...RRRR...",
    "..RRRrRRR.",
    ".RRRr.rRRR",
    "RRRr...rRR",
    "RRr.....rR",
]

# --- 40 x 38 -------------------------------------------------------------------

ART2 = {}
