#!/usr/bin/env python3
"""Writes data/Language/lqplusLanguage.ini: the shipped voice languages, each with a male voice
(the espeak-ng voice itself) and a female one (its "f2" variant).

Mode identifiers are those of the speech layer: a name-based (version 5) UUID in the namespace
{6F1D3C52-8A4E-4B7E-9C0D-2E5B7A9F4C11} of "espeak-ng:" + voice identifier, plus "+" + variant
when there is one, written in upper case. Speeds are words per minute, pitches base pitch in
hertz (100 and 180 are the male and female modes' own).
"""
import os
import sys
import uuid

NAMESPACE = uuid.UUID("6f1d3c52-8a4e-4b7e-9c0d-2e5b7a9f4c11")

# name, espeak voice, flag index, male name, female name
LANGUAGES = [
    ("English", "gmw/en-US", 0, "Arthur", "Emma"),
    ("French", "roa/fr", 1, "Louis", "Camille"),
    ("German", "gmw/de", 2, "Felix", "Greta"),
    ("Spanish", "roa/es", 3, "Diego", "Lucía"),
]


def mode_id(voice, variant=""):
    name = "espeak-ng:" + voice + ("+" + variant if variant else "")
    return "{" + str(uuid.uuid5(NAMESPACE, name)).upper() + "}"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Language")
    lines = []
    for name, voice, flag, male, female in LANGUAGES:
        lines += [f"[{name}]", "Exclude={}<>*_|~^", f"FlagIndex={flag}", "NoVoices=2"]
        voices = [(male, "", 100, 70, 140, f"{name}-male.jpg"),
                  (female, "f2", 180, 130, 250, f"{name}-female.jpg")]
        for n, (screen, variant, pitch, pmin, pmax, image) in enumerate(voices, 1):
            lines += [f"ScreenName{n}={screen}", f"ModeId{n}={mode_id(voice, variant)}",
                      f"ScreenImage{n}={image}", f"DefSpeed{n}=175", f"MinSpeed{n}=90",
                      f"MaxSpeed{n}=350", f"DefPitch{n}={pitch}", f"MinPitch{n}={pmin}",
                      f"MaxPitch{n}={pmax}"]
        lines.append("")
    path = os.path.join(folder, "lqplusLanguage.ini")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print(path)


if __name__ == "__main__":
    main()
