#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz corpora: small valid inputs and the hostile cases
(huge numbers, huge grids, huge cells). Run from anywhere; existing seeds of the same name are
overwritten, others are left alone."""

import json
import struct
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CORPUS = ROOT / "fuzz" / "corpus"
LEVEL_DATA = ROOT / "data" / "LevelData"

COLUMNS = ("LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
           "STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,MATCH_RATE,GRID_X,"
           "GRID_Y,MISSION,ATK_COUNT,HIT_COUNT,REGEN_COUNT")


def level(cell="O-1-10x;O-1-11x;O-1-12x", grid_x="3", grid_y="1", atk="0", bubbles="20"):
    values = {
        "LEVEL": "1", "CELL": cell, "BUBBLE_COUNT": bubbles, "BUBBLE_COLOR": "x012",
        "LEVEL_DIFFICULTY": "0", "STAR_SCORE_0": "1000", "STAR_SCORE_1": "2000",
        "STAR_SCORE_2": "3000", "STAR_MAX": "3600", "REWARD_COIN": "10", "REWARD_ITEM": "x0000",
        "ITEM": "OOOOO", "GROUP_COLOR": "0", "MATCH_RATE": "1", "GRID_X": grid_x,
        "GRID_Y": grid_y, "MISSION": "0", "ATK_COUNT": atk, "HIT_COUNT": "0", "REGEN_COUNT": "0",
    }
    return (COLUMNS + "\n" + ",".join(values[c] for c in COLUMNS.split(",")) + "\n").encode()


def hostile_levels():
    return {
        "small.csv": level(),
        "grid_y_huge.csv": level(grid_y="999999999"),
        "grid_x_huge.csv": level(grid_x="2147483647", grid_y="2147483647"),
        "atk_count_max.csv": level(atk="2147483647"),
        "atk_count_past_int.csv": level(atk="4294967297"),
        "bubble_count_negative.csv": level(bubbles="-2147483648"),
        "cell_100k_semicolons.csv": level(cell=";" * 100_000),
        "cell_100k_codes.csv": level(cell=";".join(["O-1-10x"] * 100_000), grid_x="11",
                                     grid_y="9091"),
        "field_1e300.csv": level(grid_x="1e300", grid_y="-1e300"),
    }


def sim_scripts():
    ok = [{"shoot": [0, 1]}, {"aim": [-1, 1]}, {"aim": [-0.3, 1]}, {"release": True},
          {"frames": 240}, {"swap": True}, {"frames": 30}, {"shoot": [0.3, 1]}]
    return {
        "level1.json": json.dumps(ok),
        "one_shot.json": '[{"shoot": [0, 1]}]',
        "every_action.json": json.dumps([
            {"aim": [0.5, 1]}, {"cancel": True}, {"booster": 2}, {"release": True},
            {"frames": 0}, {"continue": "coins"}, {"continue": "video"},
            {"continue": "decline"}, {"swap": True}]),
        "empty.json": "[]",
        "booster_wraps.json": '[{"booster": 4294967297}]',
        "booster_negative_wrap.json": '[{"booster": -4294967295}]',
        "booster_u64.json": '[{"booster": 18446744073709551615}]',
        "shoot_1e300.json": '[{"shoot": [1e300, 1]}]',
        "aim_tiny.json": '[{"aim": [1e-300, 0]}]',
        "frames_max.json": '[{"frames": 1000000}]',
        "frames_past_max.json": '[{"frames": 1000001}]',
        "frames_wraps.json": '[{"frames": 4294967296}]',
        "frames_u64.json": '[{"frames": 18446744073709551615}]',
        "frames_many.json": json.dumps([{"frames": 1000000}] * 200),
        "frames_float.json": '[{"frames": 1e12}]',
        "not_array.json": '{"frames": 1}',
        "nested.json": "[" * 5000 + "]" * 5000,
    }


def edit_scripts():
    return {
        "paint.json": '[{"brush": {"colour": 4}}, {"paint": [0, 1]}, {"save": true}]',
        "bucket.json": '[{"tool": "bucket"}, {"brush": {"colour": 1, "special": 2, '
                       '"overlay": "count", "count": 3}}, {"paint": [5]}]',
        "every_action.json": json.dumps([
            {"tool": "line"}, {"brush": {"colour": 2, "colour2": 3, "overlay": 7}},
            {"line": [0, 10]}, {"eyedrop": 4}, {"erase": [1, 2]}, {"insert": ["left", 1]},
            {"delete": ["top", 2]}, {"move": ["bottom", 3]}, {"resize": [21, 90]},
            {"set": {"BUBBLE_COUNT": "30", "STAR_SCORE_1": "1000"}},
            {"booster": [4, False]}, {"reward": [3, True]}, {"queue": "add", "colour": 5},
            {"queue": "delete"}, {"queue": "clear"}, {"undo": 3}, {"redo": 1},
            {"save": True}, {"load": 2}]),
        "empty.json": "[]",
        "cell_wraps.json": '[{"paint": [4294967297]}]',
        "cell_u64.json": '[{"erase": [18446744073709551615]}]',
        "cell_1e300.json": '[{"paint": [1e300]}]',
        "load_past_int.json": '[{"load": 2147483648}]',
        "load_wraps.json": '[{"load": 4294967297}]',
        "undo_huge.json": '[{"undo": 1e300}]',
        "resize_huge.json": '[{"resize": [999999999, 2147483647]}]',
        "booster_wraps.json": '[{"booster": [4294967297, true]}]',
        "queue_colour_wraps.json": '[{"queue": "add", "colour": 4294967297}]',
        "paint_many.json": json.dumps([{"paint": list(range(0, 65536))}]),
        "set_huge.json": json.dumps([{"set": {"GRID_Y": "999999999",
                                              "ATK_COUNT": "2147483647"}}]),
        "nested.json": "[" * 5000 + "]" * 5000,
    }


def summary_input(last, number, body):
    return struct.pack("<ii", last, number) + body


def write(folder, files):
    folder = CORPUS / folder
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in files.items():
        (folder / name).write_bytes(data.encode() if isinstance(data, str) else data)


def main():
    levels = hostile_levels()
    level1 = (LEVEL_DATA / "LevelData_1.csv").read_bytes()
    write("sim_script", sim_scripts())
    write("edit_script", edit_scripts())
    write("csv_reader", {name: data for name, data in levels.items()})
    write("level", {"hostile_" + name: data for name, data in levels.items()})
    # The 800 kB grid stays with the readers; the slower targets take the rest.
    levels.pop("cell_100k_codes.csv")
    write("editor_load", {"hostile_" + name: data for name, data in levels.items()})
    summary = {
        "level1_last1.bin": summary_input(1, 1, level1),
        "level1_last60.bin": summary_input(60, 1, level1),
        "level3_last5.bin": summary_input(5, 3, level1),
        "last_max_file1.bin": summary_input(2147483647, 1, level1),
        "last_zero.bin": summary_input(0, 1, level1),
        "last_negative.bin": summary_input(-5, 1, level1),
        "file_negative.bin": summary_input(3, -7, level1),
        "no_cell.bin": summary_input(1, 1, b"LEVEL,LEVEL_DIFFICULTY\n1,0\n"),
        "empty_file.bin": summary_input(1, 1, b""),
        # A file numbered 2147483647 and a release that far: every number below is a gap.
        "gaps_to_int_max.bin": summary_input(2147483647, 2147483647, level1),
    }
    for name, data in levels.items():
        summary["last1_" + name.replace(".csv", ".bin")] = summary_input(1, 1, data)
    write("level_summary", summary)


if __name__ == "__main__":
    main()
