%GRADNOISE  Improved gradient noise in 3-D, in double precision, at every element.
%   V = GRADNOISE(X)
%   V = GRADNOISE(X, Y)
%   V = GRADNOISE(X, Y, Z)
%
%   Evaluates three-dimensional improved gradient noise (the lattice noise
%   of "Improving Noise", 2002: quintic fade 6t^5 - 15t^4 + 10t^3, twelve
%   edge gradients, trilinear blend) at every sample (X(i), Y(i), Z(i)).
%   The lattice has unit cells and repeats every 256 units along each axis;
%   the value is 0 at every lattice point (integer X, Y and Z).
%
%   Example: a 256 x 256 picture of the plane z = 0.5, 8 units across
%     [X, Y] = meshgrid(linspace(0, 8, 256));
%     V = gradnoise(X, Y, 0.5 + 0 * X);
%     imwrite((V - min(V(:))) / (max(V(:)) - min(V(:))), 'slice.png');
%
%   Errors: a bad call is refused before any output is made, with a fixed
%   message such as 'Input 2 must be the same size as input 1.'. What may
%   surprise:
%     - single, integer and logical coordinates are refused with
%       'Input 1 must be a noncomplex double array.': the word that matters
%       is "double"; convert with double(X).
%     - a scalar Y or Z is not expanded: write 0.5 + 0 * X, or
%       repmat(0.5, size(X)).
%     - one call takes at most 2147483647 samples, else 'Input 1 has too
%       many elements.'; cut larger fields into tiles ("help noise").
%
%   The reference follows: the inputs and outputs, the values to expect
%   (ranges, with the points of their extremes), tiling, other patterns,
%   non-finite input, memory and time, and more examples.
%
%   Inputs:
%     X        real full double array of any size, empty included: the x
%              coordinate of every sample.
%     Y, Z     optional real full double arrays with the rows and columns of
%              X (trailing dimensions fold into the columns); no scalar
%              expansion. A missing coordinate is 0 at every sample, so
%              GRADNOISE(X, Y) is 2-D noise in the plane z = 0 and
%              GRADNOISE(X) is 1-D noise along the x axis.
%
%   Output:
%     V        real double array of size R x C, with R = size(X, 1) and
%              C = numel(X) / R: V(i) is the noise at sample i. An X of size
%              2 x 3 x 4 gives a 2 x 12 V; reshape(V, size(X)) restores it.
%
%   Values to expect. |V| <= 1.0364 always: at each corner the value adds
%   a weight of at least 0 times (gradient . offset), which is at most the
%   sum of the offset's two largest components, and the largest weighted
%   sum of these over a cell is 1.036354 (1 in 2-D, 0.5 in 1-D). The
%   extremes of GRADNOISE itself, from 4e7 samples uniform in
%   [-1000, 1000)^3 and a local search from the most extreme, with a point
%   that gives each:
%     3-D  largest   1.036354 at (787.35525669389, -672.48149221800, -250.50000000132)
%          smallest -1.024309 at (-218.49999999800, 292.56433655925, -887.43566343824)
%     2-D  largest   1 at (-523.5, 926.5); smallest -0.891868 at
%          (390.47189069676, -261.55852482995)
%     1-D  largest   0.5 at 775.5; smallest -0.5 at 127.5
%   Random samples spread much less widely (same 4e7 samples):
%          0.1 % to 99.9 % quantile   standard deviation
%     3-D  -0.718 to 0.726            0.270
%     2-D  -0.682 to 0.710            0.256
%     1-D  -0.500 to 0.500            0.194
%   The values are not scaled, offset or clamped; their mean is 0. V / 1.0364
%   lies within [-1, 1]. Mixed with SIMPLEX (standard deviation 0.388),
%   GRADNOISE needs about 1.44 times the weight to count as much.
%
%   Zeros and flat runs: V is 0 at every lattice point (integer X, Y and
%   Z). Along the x axis, GRADNOISE(X) is 0 at every integer and stays 0
%   across a whole unit interval wherever the gradients at both its ends
%   lie across the axis: 13.6 % of the line is exactly 0. GRADNOISE(X, Y)
%   with a constant Y of 0.5 is still 0 on 1.9 % of the line; Y and Z off
%   the lattice and unequal, as in GRADNOISE(X, 0.3 + 0 * X, 0.7 + 0 * X),
%   leave no flat run.
%
%   Tiling: the lattice repeats every 256 units along each axis, so
%   V(X + 256, Y, Z) equals V(X, Y, Z), bit for bit when X + 256 is exact
%   and X is not a negative whole number (there the cell below is taken,
%   with a fraction of 1, and the last bit may differ).
%   A picture whose samples cover exactly 256 units along an axis, such as
%   X = (0:N-1) * 256 / N, tiles along that axis. For other periods, and
%   for SIMPLEX and CELLNOISE, which do not repeat, NOISE_TILE blends
%   shifted copies into a seamless tile: noise_tile(@gradnoise, 256, 8).
%
%   Slices: a 2-D slice at a whole-number z has less contrast than one
%   between, since every lattice point on it gives 0: over 512 x 512
%   samples 1/16 unit apart the standard deviation was 0.251 at z = 0,
%   0.278 at z = 0.5, 0.254 at z = 1 and 0.292 at z = 1.5. Take z = 0.5 (as
%   the examples do) rather than 0 or leaving Z out; for an animation with
%   time as z, which would seem to breathe, tilt the slice so that it
%   crosses every z: Z = t + 0.31 * X + 0.17 * Y kept 0.268 to 0.273.
%
%   Determinism: GRADNOISE is a pure function of its inputs, with no seed
%   and no state. The same coordinates give the same values, bit for bit,
%   on every call, run, machine and build (IEEE double arithmetic
%   throughout, no fused multiply-add).
%
%   Another pattern: there is no seed; shift the coordinates instead, by a
%   different whole number of units per pattern (the last example).
%   The lattice hash of a shifted cell has nothing to do with the unshifted
%   one, so the pattern looks unrelated, as long as the windows of two
%   patterns do not overlap modulo 256 (shifts that differ by more than the
%   window's width along some axis). Shifts that differ by a multiple of 256
%   give the same pattern. A whole-unit shift changes no bit of the
%   fractions within the cells when |X + shift| < 2^31 and X is a multiple
%   of 2^-22 (a grid of step 1/64, say), save at whole numbers that change
%   sign; otherwise X + shift rounds to the nearest double first.
%
%   Non-finite input: a NaN coordinate gives NaN, and so does an infinite
%   coordinate or one outside the open range (-2^31, 2^31).
%
%   Memory and time: in Octave the package's module (an oct-file) holds
%   little more than its output at its peak, 8 bytes per sample beyond the
%   inputs (a 4096 x 4096 grid: 0.13 GB); a MEX build holds its output about
%   twice, 16 bytes per sample (0.27 GB). It ran in about 4 ns per sample
%   here as an oct-file (about 10 ns as a MEX file) on large arrays. A
%   call cannot be interrupted with Ctrl-C until it returns: cut large jobs
%   into tiles of rows ("help noise" shows how, with the same bits as one
%   call).
%
%   Example: a fractal sum of four octaves on a 256 x 256 grid
%     [X, Y] = meshgrid(linspace(0, 8, 256));
%     V = zeros(size(X));
%     for k = 0:3
%       V = V + 0.5^k * gradnoise(2^k * X, 2^k * Y, (k + 0.5) + 0 * X);
%     end
%     imwrite((V - min(V(:))) / (max(V(:)) - min(V(:))), 'gradnoise.png');
%
%   Example: four unrelated patterns of one noise, from four shifts
%     [X, Y] = meshgrid((0:127) / 32);        % 4 units across
%     patterns = zeros(128, 128, 4);
%     for k = 1:4
%       shift = 37 * k;                       % whole units, 37 apart
%       patterns(:, :, k) = gradnoise(X + shift, Y + 2 * shift, 0.5 + 0 * X);
%     end
%
%   See also SIMPLEX, CELLNOISE, NOISE_FRACTAL_SUM, NOISE_TILE, NOISE.

% Tests, run by Octave's "test gradnoise"; MATLAB reads them as comments.
%
%!shared bits
%! ## Bit patterns as 32-bit halves: exact in assert on every Octave version.
%! bits = @(v) typecast (double (v(:)), "uint32");
%
% Known values, compared by bit pattern.
%!test
%! table = {
%!   [0.5 0.5 0.5],       "BFD0000000000000"   % -0.25
%!   [3.14 42 7],         "3FC18697DC92CF35"   % 0.13691995878400012
%!   [256.5 0.5 0.5],     "BFD0000000000000"   % the lattice repeats every 256
%! };
%! for n = 1:rows (table)
%!   [p, expected] = table{n, :};
%!   assert (bits (gradnoise (p(1), p(2), p(3))), bits (hex2num (expected)));
%! end
%! p = cell2mat (table(:, 1));
%! assert (bits (gradnoise (p(:, 1), p(:, 2), p(:, 3))), bits (hex2num (table(:, 2))));
%
% Zero at lattice points.
%!assert (gradnoise ([0 1 -1 7], [0 2 -2 -8], [0 3 -3 100]), [0 0 0 0])
%
% Missing coordinates are 0; trailing dimensions fold into the columns.
%!test
%! x = [0.3 -1.7 12.25];  y = [0.5 2.125 -3.75];
%! assert (bits (gradnoise (x)), bits (gradnoise (x, [0 0 0], [0 0 0])));
%! assert (bits (gradnoise (x, y)), bits (gradnoise (x, y, [0 0 0])));
%! assert (size (gradnoise (zeros (2, 3, 4))), [2 12]);
%! assert (size (gradnoise (zeros (0, 3))), [0 3]);
%
% NaN, infinities and coordinates outside (-2^31, 2^31) give NaN.
%!assert (isnan (gradnoise ([NaN Inf -Inf 3e9 -3e9 2^31 -2^31])))
%!assert (isnan (gradnoise ([0.5 0.5], [0.5 NaN], [Inf 0.5])))
%
% The documented extremes, and the largest value of an earlier, shorter
% search: each point gives its value to the digits shown, within the
% documented bound.
%!test
%! table = {
%!   {787.35525669389, -672.48149221800, -250.50000000132},  1.036354, 1.0364
%!   {-218.49999999800, 292.56433655925, -887.43566343824}, -1.024309, 1.0364
%!   {-523.5, 926.5},                                         1,        1
%!   {390.47189069676, -261.55852482995},                    -0.891868, 1
%!   {775.5},                                                 0.5,      0.5
%!   {127.5},                                                -0.5,      0.5
%!   {-423.546028872, 428.484425365, -651.574615086},         1.020935, 1.0364
%! };
%! for n = 1:rows (table)
%!   [p, value, bound] = table{n, :};
%!   v = gradnoise (p{:});
%!   assert (v, value, 5e-7);
%!   assert (abs (v) <= bound);
%! end
%
% The documented bounds and spread hold over a spread of samples.
%!test
%! t = (1:100000)';
%! p = mod (t * [0.6180339887498949 0.7548776662466927 0.5698402909980532], 1) * 2000 - 1000;
%! v3 = gradnoise (p(:, 1), p(:, 2), p(:, 3));
%! v2 = gradnoise (p(:, 1), p(:, 2));
%! v1 = gradnoise (p(:, 1));
%! assert (all (abs (v3) <= 1.0364) && all (abs (v2) <= 1) && all (abs (v1) <= 0.5));
%! assert (std (v3), 0.270, 0.005);
%! assert (max (v3) > 0.8 && min (v3) < -0.8);
%! assert (abs (mean (v3)) < 0.01);
%
% Flat runs along the x axis, none with Y and Z off the lattice.
%!test
%! x = (0:99999)' * (256 / 100000);
%! assert (mean (gradnoise (x) == 0), 0.136, 0.01);
%! assert (mean (gradnoise (x, 0.5 + 0 * x) == 0), 0.019, 0.005);
%! assert (! any (gradnoise (x, 0.3 + 0 * x, 0.7 + 0 * x) == 0));
%
% The same coordinates give the same bits.
%!test
%! x = linspace (-50, 50, 10001);
%! assert (isequal (bits (gradnoise (x, x / 3, -x)), bits (gradnoise (x, x / 3, -x))));
%
%!error <Too few input arguments> gradnoise ()
%!error <Too many input arguments> gradnoise (1, 2, 3, 4)
%!error <Input 1 must be a noncomplex double array> gradnoise (single (1))
%!error <Input 1 must be a noncomplex double array> gradnoise (1 + 2i)
%!error <Input 1 must be a full double array, not sparse> gradnoise (sparse (1))
%!error <Input 2 must be the same size as input 1> gradnoise ([1 2], [1; 2])
%!error <Input 3 must be the same size as input 1> gradnoise ([1 2], [1 2], 3)
%
% Demos, run by Octave's "demo gradnoise": each draws a picture.
%!demo
%! ## A slice of 3-D gradient noise at z = 0.5, 8 units across
%! [X, Y] = meshgrid (linspace (0, 8, 256));
%! imagesc (gradnoise (X, Y, 0.5 + 0 * X));
%! axis image off;  colormap (gray (256));
%! title ("gradnoise (X, Y, 0.5 + 0 * X)");
%!demo
%! ## Terrain: a fractal sum of six octaves, each twice as fine and half as strong
%! [X, Y] = meshgrid (linspace (0, 4, 256));
%! V = zeros (size (X));
%! for k = 0:5
%!   V += 0.5^k * gradnoise (2^k * X, 2^k * Y, (k + 0.5) + 0 * X);
%! end
%! imagesc (V);
%! axis image off;  colormap (gray (256));
%! title ("six octaves of gradnoise");
