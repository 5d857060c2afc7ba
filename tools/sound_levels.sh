# The loudness plan of every sound of the game, read by tools/make_sounds.sh (which levels each
# file to its class) and by tests/sound_levels.sh (which measures every file against it).
# Loudness is the loudest 50 ms of a file (sox stats' "RMS Pk dB"): what is heard while it sounds.
# A praise voice is the loudest thing in a kitchen, the guest's sounds come next, then the short
# effects of the child's actions, and under them all every loop (the music, the stove, the
# sizzle, the pours). The levels sit low enough that a voice over a drop, a pour and the stove
# together does not clip in the mix.
declare -A sound_class_level=([voice]=-14 [guest]=-18 [effect]=-21 [loop]=-25)
# How far a file may stand from its class's level, in dB.
sound_level_tolerance=1.5
# The least gaps between classes, in dB: the quietest voice over the loudest loop and over the
# loudest effect.
voice_over_loop=8
voice_over_effect=4
declare -A sound_class=(
  [hooray]=voice [wow]=voice [yummy]=voice [well_done]=voice [great_job]=voice [yay]=voice
  [super]=voice [amazing]=voice [you_did_it]=voice [delicious]=voice [fantastic]=voice
  [guest_giggle]=guest [guest_mmm]=guest [guest_gasp]=guest [guest_chew]=guest
  [click]=effect [knife_cut]=effect [whisk]=effect [rolling]=effect [spreading]=effect
  [egg_crack]=effect [bite]=effect [bite_squish]=effect [pick_up]=effect [put_back]=effect
  [drop_splash]=effect [drop_puff]=effect [drop_plop]=effect
  [music]=loop [stove_flame]=loop [sizzle]=loop [water_pour]=loop [oil_pour]=loop
  [powder_pour]=loop [sauce_pour]=loop [pieces_pour]=loop
)
# sound_loudness FILE: its loudest 50 ms, in dB; sound_peak FILE: its peak sample, in dB.
sound_loudness() { sox "$1" -n stats 2>&1 | awk '/^RMS Pk dB/ { print $4 }'; }
sound_peak() { sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }'; }
