#!/usr/bin/env python3
"""Copies the game's assets for the web page's package, each JSON file without its indentation and
spaces (the same values; about half of the files' bytes, some 0.6 KB of what a first visit downloads).
usage: web-pack-assets.py ASSETS_DIR OUT_DIR
"""
import json
import os
import shutil
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    source, out = sys.argv[1], sys.argv[2]
    if os.path.isdir(out):
        shutil.rmtree(out)
    for folder, _, files in os.walk(source):
        target = os.path.join(out, os.path.relpath(folder, source))
        os.makedirs(target, exist_ok=True)
        for name in files:
            path = os.path.join(folder, name)
            if not name.endswith('.json'):
                shutil.copyfile(path, os.path.join(target, name))
                continue
            with open(path, encoding='utf-8') as f:
                try:
                    value = json.load(f)
                except ValueError as error:
                    sys.exit(f'web-pack-assets: {path}: {error}')
            with open(os.path.join(target, name), 'w', encoding='utf-8') as f:
                json.dump(value, f, separators=(',', ':'), ensure_ascii=False)


if __name__ == '__main__':
    main()
