"""Which ground levels have a start or an end cutscene: level index -> (start, end) template
paths, or None. make_cutscenes.py writes the templates; make_missions.py names them in
config.json (`StartCutScenes`, `EndCutScenes` of `gamePlay.Level`)."""

LEVEL_CUTSCENES = {
    3: ("templates/cutscenes/level4_start.json", None),
    4: (None, "templates/cutscenes/level5_end.json"),
    7: ("templates/cutscenes/level8_start.json", None),
    9: (None, "templates/cutscenes/level10_end.json"),
}


def cutscenes_of(index):
    return LEVEL_CUTSCENES.get(index, (None, None))
