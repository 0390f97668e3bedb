% Times each noise module from the interpreter beside three references on
% the same arrays in one run, and prints each one's ratio to them:
%   (X + Y) + Z                   the plain array expression;
%   host floor                    host_floor(X, Y, Z), a compiled function
%                                 that makes its output as the gradient
%                                 modules do and only streams (x + y) + z
%                                 into it: the host's own share of a call;
%   gradient noise in Octave      gradient noise written in vectorised
%                                 Octave, what a user would otherwise write.
% Modules not on the path are skipped, and so is the host floor.
%
%   octave-cli --path <built modules> --path <built host floor> bench/octave_timing.m
%
% (with the project's CMake build: build/octave and build/bench/octave).
%
% With the oct-file modules on the path (build/oct) and mex_folder set to
% the folder of the MEX files (build/octave), it also times each module in
% both forms side by side, the calls of the two alternating, and shows the
% MEX file's time over the oct-file's and each form's peak memory beyond
% what the process held before the call, as a multiple of the outputs. A
% MEX file works under another file name and an oct-file does not, so the
% MEX files are copied to <name>_mex.mex in a temporary folder. With
% forms_only = true it times only that comparison, e.g.
%   octave-cli --path build/oct --eval "mex_folder = 'build/octave'; forms_only = true; samples_log2 = 24; source('bench/octave_timing.m')"
%
% Set samples_log2 (default 22), repetitions (default 3), cellnoise_levels
% (default [1 5]; each with one and with five outputs) or cellnoise_modules
% (default {'cellnoise'}: names of builds of the module to time side by
% side, e.g. an older build copied as cellnoise_old.mex) before running the
% script to change the size of the arrays, the number of timings whose
% median is shown or the cellnoise rows, e.g.
%   octave-cli --path DIR --path DIR2 --eval "samples_log2 = 24; source('bench/octave_timing.m')"

if ~exist('samples_log2', 'var'), samples_log2 = 22; end
if ~exist('repetitions', 'var'), repetitions = 3; end
if ~exist('cellnoise_levels', 'var'), cellnoise_levels = [1 5]; end
if ~exist('cellnoise_modules', 'var'), cellnoise_modules = {'cellnoise'}; end
if ~exist('mex_folder', 'var'), mex_folder = ''; end
if ~exist('forms_only', 'var'), forms_only = false; end

function r = fade_(t)
  % 6t^5 - 15t^4 + 10t^3 in the order the compiled kernel rounds it.
  a = t .* 6;
  a = a - 15;
  a = a .* t;
  a = a + 10;
  b = t .* t;
  b = b .* t;
  r = a .* b;
end

function r = lerp_(t, a, b)
  d = b - a;
  p = d .* t;
  r = p + a;
end

function r = grad_(h, x, y, z)
  % The twelve edge gradients picked by the low four bits of h, by
  % selection and sign flips only.
  h = bitand(h, 15);
  u = y;
  low = h < 8;
  u(low) = x(low);
  v = z;
  first = h < 4;
  v(first) = y(first);
  swap = h == 12 | h == 14;
  v(swap) = x(swap);
  flip = bitand(h, 1) ~= 0;
  u(flip) = -u(flip);
  flip = bitand(h, 2) ~= 0;
  v(flip) = -v(flip);
  r = u + v;
end

function r = gradnoise_octave(x, y, z)
  % Improved gradient noise over whole arrays, as a user would write it.
  persistent P
  if isempty(P)
    P = [ ...
    151, 160, 137, 91, 90, 15, 131, 13, 201, 95, 96, 53, 194, 233, 7, 225, ...
    140, 36, 103, 30, 69, 142, 8, 99, 37, 240, 21, 10, 23, 190, 6, 148, ...
    247, 120, 234, 75, 0, 26, 197, 62, 94, 252, 219, 203, 117, 35, 11, 32, ...
    57, 177, 33, 88, 237, 149, 56, 87, 174, 20, 125, 136, 171, 168, 68, 175, ...
    74, 165, 71, 134, 139, 48, 27, 166, 77, 146, 158, 231, 83, 111, 229, 122, ...
    60, 211, 133, 230, 220, 105, 92, 41, 55, 46, 245, 40, 244, 102, 143, 54, ...
    65, 25, 63, 161, 1, 216, 80, 73, 209, 76, 132, 187, 208, 89, 18, 169, ...
    200, 196, 135, 130, 116, 188, 159, 86, 164, 100, 109, 198, 173, 186, 3, 64, ...
    52, 217, 226, 250, 124, 123, 5, 202, 38, 147, 118, 126, 255, 82, 85, 212, ...
    207, 206, 59, 227, 47, 16, 58, 17, 182, 189, 28, 42, 223, 183, 170, 213, ...
    119, 248, 152, 2, 44, 154, 163, 70, 221, 153, 101, 155, 167, 43, 172, 9, ...
    129, 22, 39, 253, 19, 98, 108, 110, 79, 113, 224, 232, 178, 185, 112, 104, ...
    218, 246, 97, 228, 251, 34, 242, 193, 238, 210, 144, 12, 191, 179, 162, 241, ...
    81, 51, 145, 235, 249, 14, 239, 107, 49, 192, 214, 31, 181, 199, 106, 157, ...
    184, 84, 204, 176, 115, 121, 50, 45, 127, 4, 150, 254, 138, 236, 205, 93, ...
    222, 114, 67, 29, 24, 72, 243, 141, 128, 195, 78, 66, 215, 61, 156, 180
    ];
    P = [P, P];
  end
  X = fix(x); X = X - (x < 0);
  Y = fix(y); Y = Y - (y < 0);
  Z = fix(z); Z = Z - (z < 0);
  fx = x - X; fy = y - Y; fz = z - Z;
  xi = mod(X, 256); yi = mod(Y, 256); zi = mod(Z, 256);
  u = fade_(fx); v = fade_(fy); w = fade_(fz);
  A = P(xi + 1) + yi;  AA = P(A + 1) + zi;  AB = P(A + 2) + zi;
  B = P(xi + 2) + yi;  BA = P(B + 1) + zi;  BB = P(B + 2) + zi;
  fx1 = fx - 1; fy1 = fy - 1; fz1 = fz - 1;
  x00 = lerp_(u, grad_(P(AA + 1), fx, fy, fz),  grad_(P(BA + 1), fx1, fy, fz));
  x10 = lerp_(u, grad_(P(AB + 1), fx, fy1, fz), grad_(P(BB + 1), fx1, fy1, fz));
  x01 = lerp_(u, grad_(P(AA + 2), fx, fy, fz1),  grad_(P(BA + 2), fx1, fy, fz1));
  x11 = lerp_(u, grad_(P(AB + 2), fx, fy1, fz1), grad_(P(BB + 2), fx1, fy1, fz1));
  r = lerp_(w, lerp_(v, x00, x10), lerp_(v, x01, x11));
end

function t = median_time(f, repetitions)
  times = zeros(1, repetitions);
  for k = 1:repetitions
    start = tic;
    f();
    times(k) = toc(start);
  end
  t = median(times);
end

% The medians of f's and g's times over calls that alternate, each first
% in every other round.
function [tf, tg] = alternating_medians(f, g, repetitions)
  times = zeros(2, repetitions);
  for k = 1:repetitions
    order = [1 2];
    if mod(k, 2) == 0, order = [2 1]; end
    for which = order
      start = tic;
      if which == 1, f(); else g(); end
      times(which, k) = toc(start);
    end
  end
  tf = median(times(1, :));
  tg = median(times(2, :));
end

function kb = status_kb(field)
  token = regexp(fileread('/proc/self/status'), [field ':\s*(\d+)'], 'tokens', 'once');
  kb = str2double(token{1});
end

% The most resident memory one call of f holds beyond what the process held
% before it, in bytes, or NaN where the high-water mark cannot be reset.
function bytes = peak_of(f)
  bytes = NaN;
  fid = fopen('/proc/self/clear_refs', 'w');
  if fid < 0, return; end
  fprintf(fid, '5');
  fclose(fid);
  held = status_kb('VmRSS');
  f();
  bytes = 1024 * (status_kb('VmHWM') - held);
end

function call_cellnoise(module, levels, outputs, X, Y, Z)
  % The module's cost depends on how many outputs it makes.
  out = cell(1, outputs);
  [out{:}] = module(levels, X, Y, Z);
end

nrows = 2 ^ ceil(samples_log2 / 2);
ncolumns = 2 ^ samples_log2 / nrows;
n = nrows * ncolumns;
[C, R] = meshgrid(0:ncolumns - 1, 0:nrows - 1);
patterns = struct('name', {}, 'X', {}, 'Y', {}, 'Z', {});
X = 0.05 * C - 100; Y = 0.05 * R - 100;
patterns(end + 1) = struct('name', 'grid', 'X', X, 'Y', Y, 'Z', 0.37 * X - 0.21 * Y + 2.5);
rand('seed', 20240611);
patterns(end + 1) = struct('name', 'random', 'X', 256 * rand(nrows, ncolumns) - 128, ...
                           'Y', 256 * rand(nrows, ncolumns) - 128, ...
                           'Z', 256 * rand(nrows, ncolumns) - 128);
clear C R X Y

% The modules found as oct-files on the path and as MEX files in
% mex_folder: the oct-file's name and the MEX copy's.
form_pairs = cell(0, 2);
if ~isempty(mex_folder)
  copies = tempname();
  mkdir(copies);
  for name = {'cellnoise', 'gradnoise', 'simplex'}
    [~, ~, ext] = fileparts(which(name{1}));
    mex_file = fullfile(mex_folder, [name{1} '.mex']);
    if ~strcmp(ext, '.oct') || ~exist(mex_file, 'file')
      printf('skipped: %s in both forms (no oct-file on the path or no %s)\n', name{1}, mex_file);
      continue;
    end
    copyfile(mex_file, fullfile(copies, [name{1} '_mex.mex']));
    form_pairs(end + 1, :) = {name{1}, [name{1} '_mex']};
  end
  addpath(copies);
end
if forms_only
  cellnoise_modules = {};
end

found = cellfun(@(name) exist(name) == 3, cellnoise_modules);
for name = cellnoise_modules(~found), printf('skipped: %s (not on the path)\n', name{1}); end
cellnoise_modules = cellnoise_modules(found);
have_gradnoise = exist('gradnoise') == 3 && ~forms_only;
have_simplex = exist('simplex') == 3 && ~forms_only;
have_floor = exist('host_floor') == 3 && ~forms_only;
if ~have_gradnoise && ~forms_only, printf('skipped: gradnoise (not on the path)\n'); end
if ~have_simplex && ~forms_only, printf('skipped: simplex (not on the path)\n'); end
if ~have_floor && ~forms_only, printf('skipped: host floor (host_floor not on the path)\n'); end

% The conditions that the host's share depends on.
thp = '(unknown)';
if exist('/sys/kernel/mm/transparent_hugepage/enabled', 'file')
  thp = strtrim(fileread('/sys/kernel/mm/transparent_hugepage/enabled'));
end
printf('transparent huge pages: %s; GLIBC_TUNABLES=%s\n', thp, getenv('GLIBC_TUNABLES'));
if ~forms_only
  printf(['%d samples per pattern, median of %d; ratios: to (X + Y) + Z and to the host ' ...
          'floor of the same pattern,\nand gradient noise in vectorised Octave over the call ' ...
          '(how many times faster the call is)\n'], n, repetitions);
  printf('%-38s %10s %10s %10s %10s\n', 'call', 'ns/sample', '/ X+Y+Z', '/ floor', 'Octave /');
end
for p = 1:numel(patterns) * ~forms_only
  X = patterns(p).X; Y = patterns(p).Y; Z = patterns(p).Z;
  name = patterns(p).name;
  stream = median_time(@() (X + Y) + Z, repetitions);
  floor_time = NaN;
  if have_floor, floor_time = median_time(@() host_floor(X, Y, Z), repetitions); end
  octave_time = median_time(@() gradnoise_octave(X, Y, Z), repetitions);
  calls = {'(X + Y) + Z', stream};
  if have_floor, calls(end + 1, :) = {'host floor', floor_time}; end
  calls(end + 1, :) = {'gradnoise in vectorised Octave', octave_time};
  for module = cellnoise_modules
    for levels = cellnoise_levels
      for outputs = [1 5]
        calls(end + 1, :) = {sprintf('%s L%d O%d', module{1}, levels, outputs), ...
                             @() call_cellnoise(str2func(module{1}), levels, outputs, X, Y, Z)};
      end
    end
  end
  if have_gradnoise, calls(end + 1, :) = {'gradnoise', @() gradnoise(X, Y, Z)}; end
  if have_simplex, calls(end + 1, :) = {'simplex', @() simplex(X, Y, Z)}; end
  for c = 1:size(calls, 1)
    t = calls{c, 2};
    if is_function_handle(t), t = median_time(t, repetitions); end
    printf('%-38s %10.2f %10.2f %10.2f %10.1f\n', [name '/' calls{c, 1}], 1e9 * t / n, ...
           t / stream, t / floor_time, octave_time / t);
  end
  if have_gradnoise
    same = isequal(typecast(gradnoise(X, Y, Z)(:), 'uint64'), ...
                   typecast(gradnoise_octave(X, Y, Z)(:), 'uint64'));
    printf('%s: gradnoise and the vectorised Octave version agree bit for bit: %d\n', name, same);
  end
end

% Each module as an oct-file and as a MEX file: the same call in both forms.
if ~isempty(form_pairs)
  printf(['\n%d samples per pattern, median of %d alternating calls of each form; MEX / oct: ' ...
          'the MEX file''s time over the oct-file''s;\npeak: the memory one call holds beyond ' ...
          'what the process held before it, as a multiple of its outputs\n'], n, repetitions);
  printf('%-38s %10s %10s %10s %10s %10s\n', 'call', 'oct ns', 'MEX ns', 'MEX / oct', ...
         'oct peak', 'MEX peak');
end
for p = 1:numel(patterns) * ~isempty(form_pairs)
  X = patterns(p).X; Y = patterns(p).Y; Z = patterns(p).Z;
  calls = cell(0, 5);  % label, oct call, MEX call, outputs' bytes
  for k = 1:rows(form_pairs)
    [oct_name, mex_name] = form_pairs{k, :};
    if strcmp(oct_name, 'cellnoise')
      for levels = cellnoise_levels
        for outputs = [1 5]
          calls(end + 1, :) = {sprintf('cellnoise L%d O%d', levels, outputs), ...
              @() call_cellnoise(str2func(oct_name), levels, outputs, X, Y, Z), ...
              @() call_cellnoise(str2func(mex_name), levels, outputs, X, Y, Z), ...
              8 * n * levels * outputs, []};
        end
      end
    else
      calls(end + 1, :) = {oct_name, @() feval(oct_name, X, Y, Z), ...
                           @() feval(mex_name, X, Y, Z), 8 * n, []};
    end
  end
  for c = 1:rows(calls)
    [label, oct_call, mex_call, bytes] = calls{c, 1:4};
    [t_oct, t_mex] = alternating_medians(oct_call, mex_call, repetitions);
    printf('%-38s %10.2f %10.2f %10.2f %10.2f %10.2f\n', [patterns(p).name '/' label], ...
           1e9 * t_oct / n, 1e9 * t_mex / n, t_mex / t_oct, peak_of(oct_call) / bytes, ...
           peak_of(mex_call) / bytes);
  end
end
if ~isempty(mex_folder)
  rmpath(copies);
  clear(form_pairs{:, 2});
  confirm_recursive_rmdir(false, 'local');
  rmdir(copies, 's');
end
