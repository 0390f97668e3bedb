% Times noise_fractal_sum against one call of its noise on the same grid, in
% one run: 6 octaves of gradnoise (lacunarity 2, gain 0.5) on n x n grids,
% 2-D (X, Y) and 3-D (X, Y, Z), beside the same sum computed whole-field,
% layer after layer over the full arrays (how noise_fractal_sum worked
% before it went through the field in blocks of columns). Checks that the
% two sums agree bit for bit. Then each kind of sum (fBm, ridged, billow,
% warped by the same module) of each module against one call of that
% module, in the same way: for CELLNOISE the F1 sum against cellnoise(1,
% ...), the sum of F2 - F1 against cellnoise(2, ...) and the sum of cell
% values against [~, ID] = cellnoise(1, ...).
%
% Variables set before the script: sizes (default [2048 4096]),
% kind_sizes (default 2048), repetitions (default 3, the median is shown).
%
%   taskset -c 7 octave-cli --path build/octave --eval "source('bench/fractal_sum_timing.m')"

if ~exist('sizes', 'var')
  sizes = [2048 4096];
end
if ~exist('kind_sizes', 'var')
  kind_sizes = 2048;
end
if ~exist('repetitions', 'var')
  repetitions = 3;
end

% The sum over whole-field temporaries, as noise_fractal_sum's reference.
function V = whole_field_sum(noise, octaves, lacunarity, gain, varargin)
  shift = [0.3183 0.5772 0.7071];
  V = 0;
  weight = 1;
  total = 0;
  for k = 0:octaves - 1
    frequency = lacunarity ^ k;
    scaled = cell(size(varargin));
    for axis = 1:numel(varargin)
      scaled{axis} = frequency * varargin{axis} + k * shift(axis);
    end
    V = V + weight * noise(scaled{:});
    total = total + weight;
    weight = weight * gain;
  end
  V = V / total;
end

function [seconds, result] = median_time(repetitions, run)
  times = zeros(1, repetitions);
  for r = 1:repetitions
    tic;
    result = run();
    times(r) = toc;
  end
  seconds = median(times);
end

printf('6 octaves of gradnoise, medians of %d, seconds and ratio to one gradnoise call\n', repetitions);
printf('%-12s %-6s %10s %18s %18s %8s\n', 'grid', 'dims', 'one call', 'blocks', 'whole field', 'same bits');
for n = sizes
  [X, Y] = meshgrid((0:n - 1) * (8 / n));
  Z = 0.5 + 0 * X;
  for dims = [2 3]
    coordinates = {X, Y, Z}(1:dims);
    one = median_time(repetitions, @() gradnoise(coordinates{:}));
    [blocked, a] = median_time(repetitions, @() noise_fractal_sum(@gradnoise, 6, 2, 0.5, coordinates{:}));
    [whole, b] = median_time(repetitions, @() whole_field_sum(@gradnoise, 6, 2, 0.5, coordinates{:}));
    same = isequal(typecast(a(:), 'uint64'), typecast(b(:), 'uint64'));
    printf('%-12s %-6s %10.3f %9.3f (%5.2f) %9.3f (%5.2f) %8s\n', sprintf('%d x %d', n, n), ...
           sprintf('%d-D', dims), one, blocked, blocked / one, whole, whole / one, ...
           merge(same, 'yes', 'NO'));
    clear a b;
  end
end

% name, the module's one call, the sum's options
kinds = {
  'gradnoise fBm',       @(c) gradnoise(c{:}),                     @gradnoise, {}
  'gradnoise ridged',    @(c) gradnoise(c{:}),                     @gradnoise, {'Kind', 'ridged'}
  'gradnoise billow',    @(c) gradnoise(c{:}),                     @gradnoise, {'Kind', 'billow'}
  'gradnoise warped',    @(c) gradnoise(c{:}),                     @gradnoise, {'Warp', @gradnoise}
  'simplex fBm',         @(c) simplex(c{:}),                       @simplex,   {}
  'simplex ridged',      @(c) simplex(c{:}),                       @simplex,   {'Kind', 'ridged'}
  'simplex billow',      @(c) simplex(c{:}),                       @simplex,   {'Kind', 'billow'}
  'simplex warped',      @(c) simplex(c{:}),                       @simplex,   {'Warp', @simplex}
  'cellnoise F1',        @(c) cellnoise(1, c{:}),                  @cellnoise, {}
  'cellnoise F2 - F1',   @(c) cellnoise(2, c{:}),                  @cellnoise, {'Output', 'difference'}
  'cellnoise cell',      @(c) nthargout(2, @cellnoise, 1, c{:}),   @cellnoise, {'Output', 'cell'}
};
printf('\n6 octaves of each kind, medians of %d, seconds and ratio to one call of its module\n', ...
       repetitions);
printf('%-12s %-6s %-18s %10s %18s\n', 'grid', 'dims', 'kind', 'one call', 'sum');
for n = kind_sizes
  [X, Y] = meshgrid((0:n - 1) * (8 / n));
  Z = 0.5 + 0 * X;
  for dims = [2 3]
    coordinates = {X, Y, Z}(1:dims);
    for k = 1:rows(kinds)
      [name, one_call, noise, options] = kinds{k, :};
      one = median_time(repetitions, @() one_call(coordinates));
      sum_time = median_time(repetitions, ...
                             @() noise_fractal_sum(noise, 6, 2, 0.5, coordinates{:}, options{:}));
      printf('%-12s %-6s %-18s %10.3f %9.3f (%5.2f)\n', sprintf('%d x %d', n, n), ...
             sprintf('%d-D', dims), name, one, sum_time, sum_time / one);
    end
  end
end
