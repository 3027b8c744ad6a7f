"""Reading the generated .glb files back, for the checks that look inside them."""
import json
import struct


def read_glb(path):
    """(the JSON document, the BIN chunk's bytes) of a .glb written by make_models."""
    with open(path, "rb") as f:
        data = f.read()
    length = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + length]), data[20 + length + 8:]
