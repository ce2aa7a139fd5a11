// The panel served by zolt-panel serve. The server paints; this page only shows its pixels
// (each panel pixel as a whole block at the zoom), the host items it sends, and passes what
// the operator does back to it. Nothing is loaded from anywhere but this server.
"use strict";

(() => {
    const $ = (id) => document.getElementById(id);
    const view = $("panel");
    const viewContext = view.getContext("2d");
    // The panel at 1x, as the server painted it.
    const picture = document.createElement("canvas");
    const pictureContext = picture.getContext("2d");
    const state = {
        width: 0,
        height: 0,
        zoom: 1,
        operable: false,
        operating: false,
        seatFree: false,
        host: {},
        tiles: 0,
    };
    // Tiles are drawn in the order they came, each once its PNG is decoded.
    let drawing = Promise.resolve();
    let socket = null;

    function send(message) {
        if (socket && socket.readyState === WebSocket.OPEN) {
            socket.send(JSON.stringify(message));
        }
    }

    function notice(text, kind) {
        const box = $("notice");
        box.textContent = text;
        box.className = "text " + (kind || "");
    }

    function fitZoom() {
        const chosen = Number($("zoom").value);
        if (chosen > 0) {
            return chosen;
        }
        const controls = $("controls").getBoundingClientRect().height;
        const wide = Math.floor((window.innerWidth - 16) / Math.max(state.width, 1));
        const high = Math.floor((window.innerHeight - controls - 24) / Math.max(state.height, 1));
        return Math.max(1, Math.min(4, wide, high));
    }

    function showZoomed() {
        const zoom = fitZoom();
        if (zoom !== state.zoom || view.width !== state.width * zoom) {
            state.zoom = zoom;
            view.width = state.width * zoom;
            view.height = state.height * zoom;
            view.style.width = view.width + "px";
            view.style.height = view.height + "px";
        }
        viewContext.imageSmoothingEnabled = false;
        viewContext.drawImage(picture, 0, 0, view.width, view.height);
    }

    function drawTile(data) {
        const header = new DataView(data, 0, 8);
        const x = header.getUint32(0, true);
        const y = header.getUint32(4, true);
        const png = new Blob([data.slice(8)], { type: "image/png" });
        drawing = drawing
            .then(() => createImageBitmap(png, { colorSpaceConversion: "none",
                                               premultiplyAlpha: "none" }))
            .then((bitmap) => {
                pictureContext.drawImage(bitmap, x, y);
                viewContext.imageSmoothingEnabled = false;
                const z = state.zoom;
                viewContext.drawImage(picture, x, y, bitmap.width, bitmap.height, x * z, y * z,
                                      bitmap.width * z, bitmap.height * z);
                bitmap.close();
                state.tiles += 1;
                document.body.dataset.tiles = String(state.tiles);
            })
            .catch(() => notice("Ein Bild der Tafel ließ sich nicht zeigen.", "error"));
    }

    function hello(message) {
        state.width = message.width;
        state.height = message.height;
        state.operable = message.operable;
        picture.width = message.width;
        picture.height = message.height;
        const checks = $("checks");
        checks.querySelectorAll("label").forEach((label) => label.remove());
        for (const check of message.checks) {
            const label = document.createElement("label");
            const box = document.createElement("input");
            box.type = "checkbox";
            box.dataset.item = check.item;
            box.addEventListener("change", () =>
                send({ t: "check", item: check.item, checked: box.checked }));
            label.append(box, " " + check.caption);
            checks.append(label);
        }
        showZoomed();
        showRole();
    }

    function showHost(message) {
        const host = message.host;
        state.host = host;
        const line = $("command-line");
        if (line.value !== host.CommandLine) {
            line.value = host.CommandLine;
        }
        $("prompt").textContent = host.PromptText;
        $("status").textContent = host.StatusText;
        for (const box of $("checks").querySelectorAll("input")) {
            box.checked = Boolean(host[box.dataset.item]);
        }
        const log = $("log");
        if (message.wholeLog) {
            log.value = "";
        }
        for (const line of message.log) {
            log.value += (log.value ? "\n" : "") + line;
        }
        log.scrollTop = log.scrollHeight;
        showRole();
    }

    function showRole() {
        const operating = state.operating;
        $("command-line").disabled = !operating;
        $("process").disabled = !operating || !(state.host.ProcessButton || {}).Enabled;
        $("cancel").disabled = !operating || !(state.host.CancelButton || {}).Enabled;
        for (const box of $("checks").querySelectorAll("input")) {
            box.disabled = !operating;
        }
        const canClaim = state.operable && !operating && state.seatFree;
        $("key").hidden = !canClaim;
        $("claim").hidden = !canClaim;
        $("release").hidden = !operating;
        $("role").textContent = operating
            ? "Sie bedienen."
            : !state.operable
            ? "Das Fenster bedient; diese Seite sieht zu."
            : state.seatFree
            ? "Sie sehen zu. Zum Bedienen den Schlüssel eingeben:"
            : "Sie sehen zu; eine andere Seite bedient.";
        document.body.dataset.role = operating ? "operator" : "viewer";
    }

    // The menu of an element, as the element made it: hidden items left out, disabled ones
    // greyed. A pick sends the item's place in the element's menu.
    function closeMenu(pick) {
        const menu = $("menu");
        if (menu.hidden) {
            return;
        }
        menu.hidden = true;
        menu.replaceChildren();
        send({ t: "pick", path: pick || [] });
    }

    function fillMenu(container, items, path) {
        items.forEach((item, index) => {
            if (!item.visible) {
                return;
            }
            if (item.caption === "-") {
                const line = document.createElement("div");
                line.className = "separator";
                container.append(line);
                return;
            }
            const entry = document.createElement("div");
            entry.className = "item" + (item.enabled ? "" : " disabled");
            entry.setAttribute("role", "menuitem");
            // "&" marks the access key in a caption; "&&" is an ampersand.
            entry.textContent = item.caption.replace(/&(.)/g, "$1");
            const here = path.concat([index]);
            if (item.items.some((sub) => sub.visible)) {
                entry.classList.add("sub");
                entry.addEventListener("click", (event) => {
                    event.stopPropagation();
                    if (!item.enabled) {
                        return;
                    }
                    const open = entry.querySelector(".menu");
                    if (open) {
                        open.remove();
                        return;
                    }
                    const sub = document.createElement("div");
                    sub.className = "menu";
                    sub.style.left = "100%";
                    sub.style.top = "0";
                    fillMenu(sub, item.items, here);
                    entry.append(sub);
                });
            } else {
                entry.addEventListener("click", (event) => {
                    event.stopPropagation();
                    if (item.enabled) {
                        closeMenu(here);
                    }
                });
            }
            container.append(entry);
        });
    }

    function openMenu(message) {
        const menu = $("menu");
        menu.replaceChildren();
        fillMenu(menu, message.items, []);
        const at = view.getBoundingClientRect();
        menu.style.left = window.scrollX + at.left + message.x * state.zoom + "px";
        menu.style.top = window.scrollY + at.top + message.y * state.zoom + "px";
        menu.hidden = false;
    }

    function openInput(message) {
        $("input-caption").textContent = message.caption;
        $("input-prompt").textContent = message.prompt;
        $("input-text").value = message.text;
        $("input").hidden = false;
        $("input-text").focus();
    }

    function answer(text) {
        $("input").hidden = true;
        send({ t: "answer", text: text });
    }

    function panelPoint(event) {
        const at = view.getBoundingClientRect();
        return {
            x: Math.max(0, Math.floor((event.clientX - at.left) / state.zoom)),
            y: Math.max(0, Math.floor((event.clientY - at.top) / state.zoom)),
        };
    }

    const buttons = ["left", "middle", "right"];
    view.addEventListener("mousedown", (event) => {
        if (state.operating && $("menu").hidden && buttons[event.button]) {
            send({ t: "down", button: buttons[event.button], ...panelPoint(event) });
        }
    });
    view.addEventListener("mouseup", (event) => {
        if (state.operating && event.button === 0) {
            send({ t: "up", ...panelPoint(event) });
        }
    });
    view.addEventListener("contextmenu", (event) => {
        event.preventDefault();
        if (state.operating && $("menu").hidden) {
            send({ t: "menu", ...panelPoint(event) });
        }
    });
    document.addEventListener("click", (event) => {
        if (!$("menu").contains(event.target)) {
            closeMenu(null);
        }
    });
    document.addEventListener("keydown", (event) => {
        if (event.key === "Escape") {
            if (!$("input").hidden) {
                answer(null);
            } else {
                closeMenu(null);
            }
        }
    });
    $("command-line").addEventListener("input", () =>
        send({ t: "type", text: $("command-line").value }));
    $("command-line").addEventListener("keydown", (event) => {
        if (event.key === "Enter") {
            send({ t: "process" });
        }
    });
    $("process").addEventListener("click", () => send({ t: "process" }));
    $("cancel").addEventListener("click", () => send({ t: "cancel" }));
    $("claim").addEventListener("click", () => send({ t: "claim", key: $("key").value }));
    $("key").addEventListener("keydown", (event) => {
        if (event.key === "Enter") {
            send({ t: "claim", key: $("key").value });
        }
    });
    $("release").addEventListener("click", () => send({ t: "release" }));
    $("input").addEventListener("submit", (event) => {
        event.preventDefault();
        answer($("input-text").value);
    });
    $("input-cancel").addEventListener("click", () => answer(null));
    $("zoom").addEventListener("change", showZoomed);
    window.addEventListener("resize", showZoomed);

    // A link with "#schluessel=..." operates at once; the key never goes to the server in the
    // address, only in the message that claims the seat.
    const linked = /(?:^#|&)schluessel=([^&]*)/.exec(window.location.hash);

    function connect() {
        socket = new WebSocket("ws://" + window.location.host + "/ws");
        socket.binaryType = "arraybuffer";
        socket.addEventListener("open", () => {
            notice("");
            if (linked) {
                send({ t: "claim", key: decodeURIComponent(linked[1]) });
            }
        });
        socket.addEventListener("message", (event) => {
            if (typeof event.data !== "string") {
                drawTile(event.data);
                return;
            }
            const message = JSON.parse(event.data);
            switch (message.t) {
            case "hello":
                hello(message);
                break;
            case "host":
                showHost(message);
                break;
            case "role":
                state.operating = message.operating;
                state.seatFree = message.seatFree;
                showRole();
                break;
            case "refused":
                notice(message.reason, "error");
                break;
            case "menu":
                openMenu(message);
                break;
            case "input":
                openInput(message);
                break;
            case "notice":
                notice(message.text, message.kind);
                break;
            default:
                break;
            }
        });
        socket.addEventListener("close", () => {
            state.operating = false;
            showRole();
            $("role").textContent = "Keine Verbindung zum Server.";
            document.body.dataset.role = "closed";
        });
    }

    window.zoltPanel = { state: state };
    connect();
})();
